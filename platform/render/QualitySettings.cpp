/*
 * Fills the built-in preset list and switches between its entries, keeping the stored level a
 * valid index because preset() uses it unchecked.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace gh
{

QualitySettings::QualitySettings()
    : m_presets{
          {"Low", 0.6f, 0, TextureFiltering::Bilinear, 512, 40.0f, 0.5f, true},
          {"Medium", 0.85f, 2, TextureFiltering::Trilinear, 1024, 60.0f},
          {"High", 1.0f, 4, TextureFiltering::Trilinear, 2048, 80.0f},
      }
{
}

void QualitySettings::setQualityLevel(int index, bool /*applyExpensiveChanges*/)
{
    const int clamped = std::clamp(index, 0, static_cast<int>(m_presets.size()) - 1);
    // Choosing the current level again leaves the version alone, so it triggers no rebuild.
    if (clamped != m_level)
        ++m_version;
    m_level = clamped;
}

} // namespace gh
