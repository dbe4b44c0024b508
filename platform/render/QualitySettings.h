#pragma once

#include <string>
#include <vector>

namespace gh
{

/// Which shadows are drawn.
enum class ShadowQuality
{
    Disable,  ///< no shadows
    HardOnly, ///< one depth comparison per pixel: crisp edges
    All,      ///< hard and soft: filtered edges
};

/// How a texture is sampled when drawn smaller or at an angle.
enum class TextureFiltering
{
    Bilinear,    ///< no mip levels
    Trilinear,   ///< mip levels, blended
    Anisotropic, ///< mip levels and anisotropic filtering (8×)
};

/// One entry of the quality list.
struct QualityPreset
{
    std::string name;
    float resolutionScale = 1.0f; ///< the 3D picture is drawn at this fraction of the window, then scaled up
    int antiAliasing = 0;         ///< multisamples (0 or 1: none)
    TextureFiltering textureFiltering = TextureFiltering::Trilinear;
    int shadowMapSize = 1024;     ///< texels per side of the sun's shadow map
    float shadowDistance = 60.0f; ///< metres from the camera that shadows reach
    /// On a renderer that draws on the CPU, where each pixel's shading is paid in full: the resolution scale
    /// there (0: resolutionScale) and whether light and fog are worked out per vertex instead of per pixel.
    float softwareResolutionScale = 0.0f;
    bool softwareVertexLighting = false;
};

/// The engine's graphics quality: a level chosen by index from the preset list, and the shadow setting.
/// An engine service; the renderer reads it every frame.
class QualitySettings
{
public:
    /// Presets 0 "Low", 1 "Medium", 2 "High".
    QualitySettings();

    [[nodiscard]] int qualityLevel() const { return m_level; }
    /// Selects preset `index` (clamped to the list). Expensive changes (render targets, texture
    /// sampling) are made on the next frame either way; the flag is kept for callers that pass it.
    void setQualityLevel(int index, bool applyExpensiveChanges = true);
    [[nodiscard]] const QualityPreset& preset() const { return m_presets[static_cast<size_t>(m_level)]; }
    [[nodiscard]] const std::vector<QualityPreset>& presets() const { return m_presets; }

    [[nodiscard]] ShadowQuality shadows() const { return m_shadows; }
    void setShadows(ShadowQuality shadows) { m_shadows = shadows; }

    /// Bumped whenever the level changes (the renderer rebuilds what depends on it).
    [[nodiscard]] unsigned version() const { return m_version; }

private:
    std::vector<QualityPreset> m_presets;
    int m_level = 2;
    ShadowQuality m_shadows = ShadowQuality::Disable;
    unsigned m_version = 1;
};

} // namespace gh
