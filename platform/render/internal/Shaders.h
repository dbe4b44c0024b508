#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

namespace gh
{

/// The texts of the renderer's shaders, without a version line (ShaderProgram adds the dialect's header).
/// Each is valid GLSL 3.30 and GLSL ES 3.00.
struct Shaders
{
    /// Lit and unlit meshes: sun, hemisphere ambient, a highlight, shadow map lookups and linear fog, each
    /// part chosen by a define (MeshFeatures::defines); the fragment text goes after kFogFragment.
    static const char* const kMeshVertex;
    static const char* const kMeshFragment;
    /// Depth only, for the sun's shadow map.
    static const char* const kDepthVertex;
    static const char* const kDepthFragment;
    /// The sky behind everything: a gradient from the horizon up.
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    /// Particles and trails: vertex colours, optionally a soft round spot, and fog.
    static const char* const kEffectVertex;
    static const char* const kEffectFragment;
    /// Goes before the fragment texts that fog: the camera position and fog uniforms the renderer sets, and
    /// `fogged(rgb, world)`, linear fog by distance from the camera.
    static const char* const kFogFragment;
    /// The 2D overlay in window pixels.
    static const char* const kOverlayVertex;
    static const char* const kOverlayFragment;
    /// The overlay's quads without a texture: their colour alone.
    static const char* const kOverlayPlainFragment;
    /// The offscreen 3D picture copied into the window by one triangle covering it, sampled from `uPicture`
    /// (scaled up by the texture's filter when the picture is smaller than the window).
    static const char* const kPresentVertex;
    static const char* const kPresentFragment;
};

} // namespace gh
