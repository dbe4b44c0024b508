/*
 * Holds the GLSL text of the passes: lit meshes, depth alone, sky, effects, the overlay and the
 * copy of a picture to the window. The texts have no version line, as ShaderProgram::header() is
 * put before them. A vertex stage's outputs and its fragment stage's inputs match by name and
 * type, so both change together. Attribute slots are fixed by number: 0 position, 1 normal, 2
 * texture coordinate, 3 colour. kFogFragment is no full stage: its text must come before
 * kEffectFragment, and before kMeshFragment where that uses fog or gloss, because it declares
 * fogged(), uFogColor and uCameraPos.
 */
#include "platform/render/internal/Shaders.h"

namespace gh
{

// The mesh texts are built with the defines of MeshFeatures: SHADOW_MODE (0 … 3) and TEXTURED, GLOSSY,
// UNLIT, FOG, TERRAIN, VERTEX_LIGHTING.
const char* const Shaders::kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTexTransform; // xy scale, zw offset
uniform float uNormalBias;
uniform vec3 uGround[4];    // grass, dirt, rock, sand
uniform vec4 uGroundLimits; // dirt slope, rock slope, sand level, sand blend
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out vec3 vTint;
#ifdef VERTEX_LIGHTING
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;
out vec3 vAmbientLight;
out vec3 vSunLight;
out float vFog;
#endif

#ifdef TERRAIN
// Terrain colour by height and slope, with a little per-vertex variation so flat grass is not one tone.
vec3 groundColor(vec3 world, vec3 n)
{
    float steep = 1.0 - n.y;
    float wave = fract(sin(dot(floor(world.xz * 0.25), vec2(12.9898, 78.233))) * 43758.5453);
    vec3 c = uGround[0] * (0.9 + 0.2 * wave);
    c = mix(c, uGround[3], 1.0 - smoothstep(uGroundLimits.z, uGroundLimits.z + uGroundLimits.w, world.y));
    c = mix(c, uGround[1], smoothstep(uGroundLimits.x, uGroundLimits.x + 0.06, steep));
    return mix(c, uGround[2], smoothstep(uGroundLimits.y, uGroundLimits.y + 0.08, steep));
}
#endif

void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv * uTexTransform.xy + uTexTransform.zw;
#if SHADOW_MODE > 0
    vLight = uLightViewProj * vec4(world.xyz + vNormal * uNormalBias, 1.0);
#else
    vLight = vec4(0.0);
#endif
#ifdef TERRAIN
    vTint = aColor * groundColor(world.xyz, vNormal);
#else
    vTint = aColor;
#endif
#ifdef VERTEX_LIGHTING
    vAmbientLight = uAmbient * (0.8 + 0.2 * vNormal.y);
    vSunLight = uSunColor * max(dot(vNormal, uToSun), 0.0);
    float d = distance(uCameraPos, world.xyz);
    vFog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const Shaders::kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
in vec3 vTint;
#ifdef VERTEX_LIGHTING
in vec3 vAmbientLight;
in vec3 vSunLight;
in float vFog;
#endif
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uGloss;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;

#if SHADOW_MODE > 0
float sunVisibility()
{
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0)
        return 1.0;
#if SHADOW_MODE == 1
    return texture(uShadowMap, p);
#elif SHADOW_MODE == 3
    // Four filtered comparisons a texel apart: an edge about three texels wide, for less than half
    // the cost.
    float sum = 0.0;
    for (int i = 0; i < 4; ++i)
        sum += texture(uShadowMap, vec3(p.xy + (vec2(float(i & 1), float(i >> 1)) * 2.0 - 1.0) * uShadowTexel, p.z));
    return sum * 0.25;
#else
    // Nine filtered comparisons (each blends four texels): a soft edge about four texels wide.
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.5, p.z));
    return sum / 9.0;
#endif
}
#endif

void main()
{
#ifdef TEXTURED
    vec4 base = uColor * texture(uMainTex, vUv);
#else
    vec4 base = uColor;
#endif
    base.rgb *= vTint;
    vec3 rgb = base.rgb;
#if defined(UNLIT)
#elif defined(VERTEX_LIGHTING)
#if SHADOW_MODE > 0
    float visible = sunVisibility();
#else
    float visible = 1.0;
#endif
    rgb = base.rgb * (vAmbientLight + vSunLight * visible);
#else
    vec3 n = normalize(vNormal);
    float facing = dot(n, uToSun);
    float lit = max(facing, 0.0);
#if SHADOW_MODE > 0
    float visible = facing > 0.0 ? sunVisibility() : 1.0;
#else
    float visible = 1.0;
#endif
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    rgb = base.rgb * (ambient + uSunColor * lit * visible);
#ifdef GLOSSY
    vec3 toEye = normalize(uCameraPos - vWorld);
    vec3 halfway = normalize(uToSun + toEye);
    float highlight = pow(max(dot(n, halfway), 0.0), 8.0 + 120.0 * uGloss) * uGloss * (1.0 + uGloss) * step(0.0, facing);
    rgb += uSunColor * highlight * visible;
#endif
#endif
#if defined(FOG) && defined(VERTEX_LIGHTING)
    rgb = mix(rgb, uFogColor, vFog);
#elif defined(FOG)
    rgb = fogged(rgb, vWorld);
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// Applies the matrices in the same order as the mesh stage but reads the position alone, so a
// mesh's other attributes play no part here.
const char* const Shaders::kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main()
{
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Empty because GL writes the fragment's depth by itself. Nothing is discarded, so a triangle
// counts as solid even where its texture is transparent.
const char* const Shaders::kDepthFragment = R"(
void main()
{
}
)";

// Vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), so no vertex data is
// read. The depth is 1.0, the far plane: with the depth test on, GL_LESS would reject the sky
// against a buffer cleared to 1, while GL_LEQUAL lets it through.
const char* const Shaders::kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main()
{
    // One triangle that covers the screen. The far point minus the near point of a pixel's ray grows
    // linearly across the screen, so it is worked out per corner and interpolated.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const Shaders::kSkyFragment = R"(
in vec3 vDir;
out vec4 fragColor;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunDisc;  // cosine of the disc's angular radius; 1 or more: no disc
uniform vec4 uClouds;    // cover 0 … 1, repeats per unit of the cloud plane, drift u, v
uniform vec3 uCloudColor;
uniform sampler2D uCloudTex;
void main()
{
    vec3 dir = normalize(vDir);
    float up = clamp(dir.y * 2.5, 0.0, 1.0);
    vec3 sky = mix(uHorizonColor, uSkyColor, sqrt(up));
    float toSun = max(dot(dir, uToSun), 0.0);
    sky += uSunColor * (pow(toSun, 48.0) * 0.3);
    if (uClouds.x > 0.0 && dir.y > 0.0)
    {
        // A flat cloud layer overhead, thinning towards the horizon.
        vec2 p = dir.xz / (dir.y + 0.08) * uClouds.y + uClouds.zw;
        float n = texture(uCloudTex, p).r;
        float cover = smoothstep(1.0 - uClouds.x, 1.2 - uClouds.x * 0.6, n) * smoothstep(0.0, 0.3, dir.y);
        vec3 cloud = uCloudColor * (0.82 + 0.18 * n) + uSunColor * (pow(toSun, 8.0) * 0.25);
        sky = mix(sky, cloud, cover * 0.9);
    }
    float disc = smoothstep(uSunDisc, uSunDisc + 0.00015, toSun);
    sky = mix(sky, vec3(1.0, 0.98, 0.92), disc);
    fragColor = vec4(sky, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix, and vWorld can go straight to
// the fog. Unlike the mesh colour, this one carries alpha.
const char* const Shaders::kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Shapes are cut from texture coordinates 0 … 1 across the quad. The oval measures the fourth root
// of x⁴ + y⁴ from the centre: 1.0 at the middle of a side and about 1.19 at a corner, so both are
// fully faded. Fog changes the colour but not the alpha, and nearly invisible fragments are
// dropped.
const char* const Shaders::kEffectFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform int uShape; // 0 plain, 1 round particle, 2 contact-shadow oval
void main()
{
    vec4 c = vColor;
    float r = length(vUv * 2.0 - 1.0);
    if (uShape == 1)
        c.a *= 1.0 - smoothstep(0.35, 1.0, r);
    else if (uShape == 2)
    {
        // A rounded rectangle: dark over the footprint, fading out towards the rim.
        vec2 q = abs(vUv * 2.0 - 1.0);
        q *= q;
        float edge = sqrt(sqrt(dot(q, q)));
        c.a *= 1.0 - smoothstep(0.45, 1.0, edge);
    }
    c.rgb = fogged(c.rgb, vWorld);
    if (c.a <= 0.002)
        discard;
    fragColor = c;
}
)";

// Fog grows linearly with the distance from the camera: with a range of 50 to 250, a point 100
// away is a quarter fog. The lower limit of 0.001 avoids a division by zero when both ends are
// equal. A uFog other than 1 returns the colour unchanged.
const char* const Shaders::kFogFragment = R"(
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 fogged(vec3 rgb, vec3 world)
{
    if (uFog != 1)
        return rgb;
    float d = distance(uCameraPos, world);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return mix(rgb, uFogColor, f);
}
)";

// Positions are in the units of uScreen with the origin at the bottom left and y upwards: on an
// 800 × 600 screen, (400, 300) lands in the centre.
const char* const Shaders::kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex colour tints the texture and scales its alpha; opaque white shows the texture
// unchanged.
const char* const Shaders::kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main()
{
    fragColor = texture(uTex, vUv) * vColor;
}
)";

// Goes with kOverlayVertex, whose vUv is simply left unread here. Without a sampler, no texture
// has to be bound for plain shapes.
const char* const Shaders::kOverlayPlainFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main()
{
    fragColor = vColor;
}
)";

// Clipping cuts the triangle to the window, which leaves exactly 0 … 1 of vUv in view. One
// triangle also avoids the diagonal seam that two would have.
const char* const Shaders::kPresentVertex = R"(
out vec2 vUv;
void main()
{
    // Corners (0, 0), (2, 0) and (0, 2) in texture space: one triangle over the whole window.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Copies the picture with its alpha; if its size differs from the window's, the texture's own
// filter settings decide how it is scaled.
const char* const Shaders::kPresentFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uPicture;
void main()
{
    fragColor = texture(uPicture, vUv);
}
)";

} // namespace gh
