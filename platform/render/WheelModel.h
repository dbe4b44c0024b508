#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilder.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gh
{

class Material;

/// The look of a wheel: a tyre turning about the object's x axis and a rim disc on each face drawn with
/// the `rim` material (shared: the menu's rim texture and colour show on every wheel that names it).
/// Made when the component wakes, as child objects; the wheel object itself is moved by the wheel code.
class WheelModel : public Component
{
public:
    static void describe(TypeBuilder<WheelModel>& t);

    float radius = 0.48f;  ///< metres
    float width = 0.36f;   ///< metres
    float rimSize = 0.64f; ///< rim radius as a fraction of the wheel's
    glm::vec4 tyreColor{0.07f, 0.07f, 0.075f, 1.0f};
    /// The rim material, e.g. "materials/rim"; none draws plain grey rims.
    std::shared_ptr<Material> rim;

    void awake() override;
    void onDestroy() override;

private:
    std::vector<Handle<SceneObject>> m_parts;
};

} // namespace gh
