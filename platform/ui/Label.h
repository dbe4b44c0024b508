#pragma once

#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/ui/NamedEnum.h"
#include "platform/ui/Widget.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace gh
{

/// Where the lines of a label sit across its rectangle.
enum class TextAlignment
{
    Left,
    Center,
    Right
};

/// Where the block of lines sits up and down its rectangle.
enum class VerticalAlignment
{
    Top,
    Middle,
    Bottom
};

/// A text in the UI font (DejaVu Sans). Lines break at "\n"; glyphs come from the shared atlas,
/// rasterised at the window's pixel size so text stays sharp at any window size.
class Label : public Widget
{
public:
    static void describe(TypeBuilder<Label>& t);

    std::string text;       ///< UTF-8
    float fontSize = 24.0f; ///< canvas units from one baseline to the next line's top, roughly the em
    glm::vec4 color{1.0f};  ///< RGBA 0 … 1
    TextAlignment alignment = TextAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool raycastTarget = false; ///< labels let the pointer through to the widget below by default

    [[nodiscard]] bool isRaycastTarget() const override { return raycastTarget; }
    void draw(UiDrawContext& context) override;

private:
    struct GlyphQuad
    {
        glm::vec2 min, max; ///< canvas units from the rectangle's lower-left corner
        glm::vec2 uvMin, uvMax;
    };
    void layoutText(UiDrawContext& context);

    // The cached layout and what it was made for.
    std::vector<GlyphQuad> m_quads;
    std::string m_laidText;
    glm::vec2 m_laidSize{-1.0f};
    float m_laidFontSize = -1.0f;
    float m_laidScale = -1.0f;
    TextAlignment m_laidAlignment = TextAlignment::Center;
    VerticalAlignment m_laidVertical = VerticalAlignment::Middle;
    unsigned m_laidGeneration = ~0u;
};

template <> struct FieldTraits<TextAlignment>
{
    static constexpr const char* kind = "alignment";
    static void read(const Json& j, TextAlignment& v, LoadContext& ctx)
    {
        readNamedEnum(
            j, v, ctx,
            {{"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}});
    }
    static Json write(const TextAlignment& v)
    {
        return writeNamedEnum(
            v, {{"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}});
    }
};

template <> struct FieldTraits<VerticalAlignment>
{
    static constexpr const char* kind = "vertical alignment";
    static void read(const Json& j, VerticalAlignment& v, LoadContext& ctx)
    {
        readNamedEnum(j, v, ctx,
                      {{"top", VerticalAlignment::Top},
                       {"middle", VerticalAlignment::Middle},
                       {"bottom", VerticalAlignment::Bottom}});
    }
    static Json write(const VerticalAlignment& v)
    {
        return writeNamedEnum(v, {{"top", VerticalAlignment::Top},
                                  {"middle", VerticalAlignment::Middle},
                                  {"bottom", VerticalAlignment::Bottom}});
    }
};

} // namespace gh
