/*
 * Draws the image as a single quad, cropped rather than squeezed when partly filled, and passes
 * its texture on for preparation and listing.
 */
#include "platform/ui/Image.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiDrawContext.h"

#include <algorithm>

namespace gh
{

void Image::describe(TypeBuilder<Image>& t)
{
    t.field("color", &Image::color)
        .field("texture", &Image::texture)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("raycastTarget", &Image::raycastTarget)
        .field("rotation", &Image::rotation);
}

void Image::prepare()
{
    if (texture)
        texture->readyForUpload();
}

void Image::addDrawnTextures(std::vector<std::shared_ptr<const Texture>>& out) const
{
    if (texture)
        out.push_back(texture);
}

void Image::draw(UiDrawContext& context)
{
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f)
        return;
    glm::vec2 max = context.rectMax;
    glm::vec2 uvMax{1.0f, 1.0f};
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // The far edge and its texture coordinate shrink by the same share, so the picture keeps its
    // scale: 200 units wide at fill 0.25 draws 50 units with u from 0 to 0.25.
    max[axis] = context.rectMin[axis] + context.rectSize()[axis] * fill;
    uvMax[axis] = fill;
    context.quad(context.rectMin, max, color, texture, {0.0f, 0.0f}, uvMax, rotation);
}

} // namespace gh
