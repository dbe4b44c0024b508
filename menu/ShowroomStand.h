#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <vector>

namespace gh
{
class WheelCollider;
}

/// Stands the showroom trucks on the turntable. The trucks' drive model is off in the showroom, so nothing
/// settles them: at start each truck is raised or lowered until its wheels, hanging at the length their
/// springs take under the truck's weight, touch `standHeight`, and the wheel meshes are put at those wheel
/// centres, as they sit when the truck rests on level ground in a level.
class ShowroomStand : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<ShowroomStand>& t);
    void start() override;

    std::vector<gh::Handle<gh::SceneObject>> trucks; ///< the showroom objects
    float standHeight = 0.0f;                        ///< world height of the turntable's top, metres

    /// The suspension length of `wheel` under `load` newtons (0 … its travel).
    [[nodiscard]] static float restLength(const gh::WheelCollider& wheel, float load);

private:
    void stand(gh::SceneObject& truck) const;
};
