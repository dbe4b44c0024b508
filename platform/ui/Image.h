#pragma once

#include "platform/core/Preparable.h"
#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/render/DrawnTextures.h"
#include "platform/ui/NamedEnum.h"
#include "platform/ui/Widget.h"

#include <glm/glm.hpp>
#include <memory>

namespace gh
{

class Texture;

/// How an image shows a fill amount below 1: cropped from the right or from the top.
enum class FillMethod
{
    Horizontal, ///< fills from the left edge
    Vertical    ///< fills from the bottom edge
};

/// A tinted rectangle, plain or textured, that can show only part of itself (`fillAmount`). While its scene
/// is built on the loader thread it paints its texture and makes its mip levels there, ready for upload.
class Image : public Widget, public Preparable, public DrawnTextures
{
public:
    static void describe(TypeBuilder<Image>& t);
    void prepare() override;
    void addDrawnTextures(std::vector<std::shared_ptr<const Texture>>& out) const override;

    glm::vec4 color{1.0f};            ///< RGBA 0 … 1, multiplies the texture
    std::shared_ptr<Texture> texture; ///< nullptr draws plain colour
    float fillAmount = 1.0f;          ///< 0 … 1, the part of the image shown
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true; ///< the pointer can hit this image
    /// Degrees counter-clockwise about the rectangle's centre (a needle, a dial). The pointer still hits the
    /// unturned rectangle.
    float rotation = 0.0f;

    [[nodiscard]] bool isRaycastTarget() const override { return raycastTarget; }
    void draw(UiDrawContext& context) override;
};

template <> struct FieldTraits<FillMethod>
{
    static constexpr const char* kind = "fill method";
    static void read(const Json& j, FillMethod& v, LoadContext& ctx)
    {
        readNamedEnum(j, v, ctx, {{"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}});
    }
    static Json write(const FillMethod& v)
    {
        return writeNamedEnum(v, {{"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}});
    }
};

} // namespace gh
