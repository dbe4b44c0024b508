#pragma once

#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gh
{

class Material;
class Mesh;
struct Quad2D;
class Texture;

/// One mesh to draw this frame.
struct MeshDraw
{
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr; ///< valid for the frame
    glm::mat4 model{1.0f};
    bool castShadows = true;
    bool receiveShadows = true;
    float distance = 0.0f; ///< from the camera to the middle of the mesh, metres (for sorting draws)
};

/// A corner of a particle or trail triangle, in world space.
struct EffectVertex
{
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

/// Everything the GL side needs to draw one frame, gathered from the scenes by the Renderer.
struct RenderFrame
{
    glm::ivec2 outputSize{0};
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    RenderSettings settings;
    glm::vec3 toSun{0.0f, 1.0f, 0.0f}; ///< unit vector towards the sun
    glm::vec3 sunColor{1.0f};          ///< colour × intensity
    bool sunShadows = true;
    float time = 0.0f; ///< seconds since the game started (cloud drift)
    QualityPreset preset;
    ShadowQuality shadows = ShadowQuality::Disable;
    std::vector<MeshDraw> meshes;
    std::vector<EffectVertex> blobs;     ///< contact-shadow ovals on the ground, triangles
    std::vector<EffectVertex> trails;    ///< triangles
    std::vector<EffectVertex> particles; ///< triangles, back to front
    const std::vector<Quad2D>* overlay = nullptr;
    /// Textures drawn besides the meshes' (UI images): gathered from a scene not drawn yet, to upload ahead.
    std::vector<std::shared_ptr<const Texture>> textures;
};

} // namespace gh
