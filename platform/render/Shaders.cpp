#include "platform/render/Shaders.h"

namespace gh
{

const char* const Shaders::kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTexTransform; // xy scale, zw offset
uniform float uNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv * uTexTransform.xy + uTexTransform.zw;
    vLight = uLightViewProj * vec4(world.xyz + vNormal * uNormalBias, 1.0);
    gl_Position = uViewProj * world;
}
)";

const char* const Shaders::kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uUnlit;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uGloss;
uniform int uShadowMode; // 0 none, 1 hard, 2 soft
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;

float sunVisibility()
{
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0)
        return 1.0;
    if (uShadowMode == 1)
        return texture(uShadowMap, p);
    float sum = 0.0;
    // Nine filtered comparisons (each blends four texels): a soft edge about four texels wide.
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.5, p.z));
    return sum / 9.0;
}

void main()
{
    vec4 base = uColor * texture(uMainTex, vUv);
    vec3 rgb = base.rgb;
    if (uUnlit == 0)
    {
        vec3 n = normalize(vNormal);
        float facing = dot(n, uToSun);
        float lit = max(facing, 0.0);
        float visible = (uShadowMode > 0 && facing > 0.0) ? sunVisibility() : 1.0;
        vec3 toEye = normalize(uCameraPos - vWorld);
        vec3 halfway = normalize(uToSun + toEye);
        float highlight = pow(max(dot(n, halfway), 0.0), 8.0 + 56.0 * uGloss) * uGloss * step(0.0, facing);
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        rgb = base.rgb * (ambient + uSunColor * lit * visible) + uSunColor * highlight * visible;
    }
    fragColor = vec4(fogged(rgb, vWorld), base.a);
}
)";

const char* const Shaders::kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main()
{
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const Shaders::kDepthFragment = R"(
void main()
{
}
)";

const char* const Shaders::kSkyVertex = R"(
out vec2 vNdc;
void main()
{
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const Shaders::kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
void main()
{
    vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = clamp(dir.y * 2.5, 0.0, 1.0);
    fragColor = vec4(mix(uHorizonColor, uSkyColor, sqrt(up)), 1.0);
}
)";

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

const char* const Shaders::kEffectFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform int uRound;
void main()
{
    vec4 c = vColor;
    if (uRound == 1)
    {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.35, 1.0, r);
    }
    c.rgb = fogged(c.rgb, vWorld);
    if (c.a <= 0.002)
        discard;
    fragColor = c;
}
)";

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

} // namespace gh
