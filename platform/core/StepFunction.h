#pragma once

namespace gh
{

/// A function that runs in steps, one per frame: the engine calls moveNext once when it is started and
/// then once per frame, until moveNext returns false. Each yield means "wait for the next frame".
class StepFunction
{
public:
    virtual ~StepFunction() = default;
    /// Runs until the next yield; returns false when the function has ended.
    virtual bool moveNext() = 0;
};

} // namespace gh
