#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace gh
{

void Canvas::describe(TypeBuilder<Canvas>& t)
{
    t.field("referenceSize", &Canvas::referenceSize)
        .field("match", &Canvas::match)
        .field("sortOrder", &Canvas::sortOrder)
        .check(
            [](Canvas& c, LoadContext& ctx)
            {
                if (c.referenceSize.x <= 0.0f || c.referenceSize.y <= 0.0f)
                    ctx.fail("referenceSize must be positive");
            });
}

float Canvas::scaleFor(glm::vec2 screenPixels, glm::vec2 referenceSize, float match)
{
    if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps the scale symmetric: a window twice as wide as it is tall scales the
    // same way whichever ratio is preferred at match 0.5.
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log2(screenPixels.x / referenceSize.x);
    const float logH = std::log2(screenPixels.y / referenceSize.y);
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::onEnable()
{
    if (auto* ui = engine().service<UiSystem>())
        ui->addCanvas(*this);
}

void Canvas::onDisable()
{
    if (auto* ui = engine().service<UiSystem>())
        ui->removeCanvas(*this);
}

} // namespace gh
