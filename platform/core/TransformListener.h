#pragma once

namespace gh
{

/// Told by a Transform when its world pose may have changed (it or a transform above it was set). The
/// transform keeps a raw pointer: a listener removes itself (Transform::removeListener) before it goes away.
class TransformListener
{
public:
    /// Called once each time the transform's kept world pose is dropped; it must not add or remove listeners.
    virtual void transformMoved() = 0;

protected:
    ~TransformListener() = default;
};

} // namespace gh
