#pragma once

#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/ui/Widget.h"

namespace gh
{

/// An on-screen steering button: while a pointer holds it, it steers "Horizontal" toward `direction`
/// with the same smoothing as the arrow keys.
class SteerButton : public Widget
{
public:
    static void describe(TypeBuilder<SteerButton>& t);

    float direction = 1.0f; ///< −1 steers left, +1 right

    [[nodiscard]] bool held() const { return m_holds > 0; }

    [[nodiscard]] bool handlesPointer() const override { return true; }
    [[nodiscard]] bool isRaycastTarget() const override { return true; }
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override;

private:
    void publish();

    int m_holds = 0;
};

} // namespace gh
