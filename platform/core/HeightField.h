#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

namespace gh
{

/// A grid of terrain heights shared by the terrain's collider and its mesh. Sample (i, k) lies at local
/// x = i × cellSize, z = k × cellSize (origin at the grid's corner); heights are metres.
struct HeightField
{
    int columns = 0;            ///< samples along x
    int rows = 0;               ///< samples along z
    float cellSize = 1.0f;      ///< metres between samples
    std::vector<float> heights; ///< rows × columns, row-major (k × columns + i)

    [[nodiscard]] float at(int i, int k) const
    {
        i = std::clamp(i, 0, columns - 1);
        k = std::clamp(k, 0, rows - 1);
        return heights[static_cast<size_t>(k) * columns + i];
    }
    /// Bilinear height at local (x, z); clamped at the edges.
    [[nodiscard]] float heightAt(float x, float z) const
    {
        if (columns < 1 || rows < 1)
            return 0.0f;
        const float fx = std::clamp(x / cellSize, 0.0f, static_cast<float>(columns - 1));
        const float fz = std::clamp(z / cellSize, 0.0f, static_cast<float>(rows - 1));
        const int i = static_cast<int>(std::floor(fx));
        const int k = static_cast<int>(std::floor(fz));
        const float tx = fx - i;
        const float tz = fz - k;
        const float h0 = at(i, k) + (at(i + 1, k) - at(i, k)) * tx;
        const float h1 = at(i, k + 1) + (at(i + 1, k + 1) - at(i, k + 1)) * tx;
        return h0 + (h1 - h0) * tz;
    }
    /// Size of the grid in metres along x and z.
    [[nodiscard]] glm::vec2 extent() const { return {(columns - 1) * cellSize, (rows - 1) * cellSize}; }
};

} // namespace gh
