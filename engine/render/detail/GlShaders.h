#pragma once
// GLSL sources of the GL renderer. Written in the common subset of GLSL 330 core and GLSL ES 300, so only
// the version line differs on a phone. Colours enter linear and leave gamma-encoded (sRGB).

namespace engine::detail {

inline constexpr const char* GlslHeader = "#version 330 core\n";

// Vertex attributes shared by every mesh shader; locations 5..13 are per instance.
inline constexpr const char* MeshVertexInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aSmoothNormal;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec3 iNormal0;
layout(location = 10) in vec3 iNormal1;
layout(location = 11) in vec3 iNormal2;
layout(location = 12) in vec4 iColor;
layout(location = 13) in vec4 iEmission;
)";

// The lit shaders come in two builds: with TEXTURED, and without for plain coloured meshes, which then pay
// neither the texture lookup nor the interpolated uv. Emission is per instance, so it is not interpolated.
inline constexpr const char* TexturedDefine = "#define TEXTURED 1\n";

inline constexpr const char* LitVertex = R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
flat out vec4 vEmission;
out vec3 vShadowPos;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
#ifdef TEXTURED
    vUv = aUv;
#endif
    vColor = aColor * iColor;
    vEmission = iEmission;
    // The light's projection is orthographic: w stays 1.
    vShadowPos = (uLightViewProj * world).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* LitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec3 vWorld;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
uniform int uTexDecode;
#endif
in vec4 vColor;
flat in vec4 vEmission;
in vec3 vShadowPos;
uniform int uLit;
uniform sampler2DShadow uShadow;
uniform int uShadowOn;
uniform vec2 uShadowTexel;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
out vec4 fragColor;

float ShadowAt(vec3 p) {
    // 2x2 taps of the hardware-filtered compare, spread apart: a soft edge about three texels wide for
    // four lookups, which software renderers can afford at full resolution.
    float sum = texture(uShadow, vec3(p.xy + vec2(-1.0, -1.0) * uShadowTexel, p.z));
    sum += texture(uShadow, vec3(p.xy + vec2(1.0, -1.0) * uShadowTexel, p.z));
    sum += texture(uShadow, vec3(p.xy + vec2(-1.0, 1.0) * uShadowTexel, p.z));
    sum += texture(uShadow, vec3(p.xy + vec2(1.0, 1.0) * uShadowTexel, p.z));
    return sum * 0.25;
}

void main() {
#ifdef TEXTURED
    vec4 tex = texture(uTex, vUv);
    if (uTexDecode == 1) tex.rgb = pow(tex.rgb, vec3(2.2));
    vec4 albedo = tex * vColor;
#else
    vec4 albedo = vColor;
#endif
    vec3 color = albedo.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        float shadow = 1.0;
        if (uShadowOn == 1 && vEmission.a > 0.5) {
            vec3 p = vShadowPos;
            if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
                p.z -= uShadowBias;
                shadow = ShadowAt(p);
            }
        }
        float direct = ndl * (1.0 - uShadowStrength * (1.0 - shadow));
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), 48.0) * 0.3 * direct;
        color = albedo.rgb * (ambient + uLightColor * direct) + uLightColor * spec + vEmission.rgb;
    }
    fragColor = vec4(pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2)), albedo.a);
}
)";

// Depth only: the shadow map, and the stencil mark of an outlined object.
inline constexpr const char* DepthVertex = R"(
uniform mat4 uViewProj;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
)";

inline constexpr const char* DepthFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The outline hull: each vertex pushed out along its welded normal by a fixed number of pixels.
inline constexpr const char* OutlineVertex = R"(
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uWidth;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 clip = uViewProj * (model * vec4(aPos, 1.0));
    vec3 n = mat3(iNormal0, iNormal1, iNormal2) * aSmoothNormal;
    vec2 dir = (uViewProj * vec4(n, 0.0)).xy;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * uWidth * 2.0 / uViewport * clip.w;
    vColor = iColor;
    gl_Position = clip;
}
)";

inline constexpr const char* ColorFragment = R"(
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(pow(clamp(vColor.rgb, 0.0, 1.0), vec3(1.0 / 2.2)), vColor.a); }
)";

// Sprites, particles and trails: world-space vertices built on the CPU each frame.
inline constexpr const char* UnlitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* UnlitFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uTexDecode;
out vec4 fragColor;
void main() {
    vec4 tex = texture(uTex, vUv);
    if (uTexDecode == 1) tex.rgb = pow(tex.rgb, vec3(2.2));
    vec4 c = tex * vColor;
    fragColor = vec4(pow(clamp(c.rgb, 0.0, 1.0), vec3(1.0 / 2.2)), c.a);
}
)";

// The cached opaque picture put back into the multisampled target: one full-screen triangle writing the
// stored colour and depth of each pixel. Needs no vertex inputs.
inline constexpr const char* RestoreVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* RestoreFragment = R"(
precision mediump float;
uniform sampler2D uColor;
uniform highp sampler2D uDepth;
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    fragColor = texelFetch(uColor, p, 0);
    gl_FragDepth = texelFetch(uDepth, p, 0).r;
}
)";

}  // namespace engine::detail
