#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/render/DriverAllocations.h"
#include "engine/render/Gl.h"

namespace engine::gl {

Program::~Program() { Release(); }

void Program::Release() {
    if (id_ && Loaded() && generation_ == Generation()) DeleteProgram(id_);
    id_ = 0;
    locations_.clear();
}

namespace {

unsigned Compile(GLenum type, const std::string& source, std::string& log) {
    const GLuint s = CreateShader(type);
    const char* text = source.c_str();
    ShaderSource(s, 1, &text, nullptr);
    CompileShader(s);
    GLint ok = 0;
    GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(std::size_t(len > 1 ? len : 1), '\0');
        GetShaderInfoLog(s, GLsizei(buf.size()), nullptr, buf.data());
        log = buf.data();
        DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

bool Program::Build(const char* name, const char* vertex, const char* fragment, const char* attributes, bool gles,
                    std::string* error) {
    Release();
    const std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    std::string log;
    detail::DriverAllocations compilerCaches;
    const unsigned vs = Compile(GL_VERTEX_SHADER, header + vertex, log);
    if (!vs) {
        if (error) *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + fragment, log);
    if (!fs) {
        DeleteShader(vs);
        if (error) *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    const GLuint p = CreateProgram();
    AttachShader(p, vs);
    AttachShader(p, fs);
    std::string attrs = attributes;
    GLuint index = 0;
    for (std::size_t start = 0; start < attrs.size();) {
        const std::size_t end = std::min(attrs.find(',', start), attrs.size());
        BindAttribLocation(p, index++, attrs.substr(start, end - start).c_str());
        start = end + 1;
    }
    LinkProgram(p);
    DeleteShader(vs);
    DeleteShader(fs);
    GLint ok = 0;
    GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(std::size_t(len > 1 ? len : 1), '\0');
        GetProgramInfoLog(p, GLsizei(buf.size()), nullptr, buf.data());
        DeleteProgram(p);
        if (error) *error = std::string(name) + " program: " + buf.data();
        return false;
    }
    id_ = p;
    generation_ = Generation();
    return true;
}

void Program::Use() const { UseProgram(id_); }

int Program::Loc(const char* uniform) const {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int loc = GetUniformLocation(id_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

// Lit, flat-shaded surfaces (normals come flat from the meshes), with texture, vertex colour,
// emission and fog, drawn instanced. Lines and particles use the same program, unlit.
// Light and fog are worked out per corner: a flat face has one normal, so its light is the
// same at every corner, and fog changes slowly enough across a face to interpolate. The
// software driver then has little to do per pixel.
const char* const kLitVertex = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUV;
in vec4 aColor;
// Per instance: placement, normal matrix, material colour, emission (w: unlit), uv transform.
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec3 iNormal0;
in vec3 iNormal1;
in vec3 iNormal2;
in vec4 iColor;
in vec4 iEmission;
in vec4 iTexST;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
// Fog kept = clamp(x + y * d, 0, 1) * exp(-(z * d + w * d * d)) at distance d: linear, exp
// and exp2 fog and no fog are all this shape, so there is no branch on the mode.
uniform vec4 uFog;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmission;
out float vFog;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    float ndl = max(dot(n, uLightDir), 0.0);
    // Faces turned up catch a little more of the sky than those turned down.
    vec3 light = uAmbient * (0.85 + 0.15 * n.y) + uLightColor * ndl;
    vColor = aColor * iColor * vec4(mix(light, vec3(1.0), iEmission.w), 1.0);
    vEmission = iEmission.rgb;
    vUV = aUV * iTexST.xy + iTexST.zw;
    float d = length(w.xyz - uEye);
    vFog = clamp(uFog.x + uFog.y * d, 0.0, 1.0) * exp(-(uFog.z * d + uFog.w * d * d));
    gl_Position = uViewProj * w;
}
)";

const char* const kLitFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vEmission;
in float vFog;
uniform sampler2D uTex;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUV) * vColor;
    fragColor = vec4(mix(uFogColor, base.rgb + vEmission, vFog), base.a);
}
)";

// The sky gradient behind everything, from a full-screen triangle. The view ray changes
// linearly across the screen, so it is worked out at the corners; each pixel only normalises
// it and picks its colour.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float e = vRay.y * inversesqrt(dot(vRay, vRay));
    vec3 c = e >= 0.0 ? mix(uHorizon, uSky, pow(min(e * 1.6, 1.0), 0.7))
                      : mix(uHorizon, uGround, min(-e * 6.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

// The camera filters in one pass over the camera's own image.
const char* const kPostVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUV = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kPostFragment = R"(
in vec2 vUV;
uniform sampler2D uSrc;
uniform vec2 uTexel;
uniform float uAspect;
uniform vec2 uBlur;        // x: widest radius in pixels (0 = off), y: sharp radius
uniform vec4 uGrade;       // saturation, contrast, brightness, strength (0 = off)
uniform vec3 uTint;
uniform vec3 uLift;
uniform vec3 uRgb;         // channel multipliers (1,1,1 = off)
out vec4 fragColor;
void main() {
    vec3 c = texture(uSrc, vUV).rgb;
    if (uBlur.x > 0.0) {
        vec2 d = (vUV - 0.5) * vec2(uAspect, 1.0);
        float w = smoothstep(uBlur.y, uBlur.y + 0.35, length(d));
        float r = uBlur.x * w;
        if (r > 0.25) {
            vec3 sum = c;
            for (int i = 0; i < 12; ++i) {
                float a = float(i) * 2.39996;
                float k = sqrt((float(i) + 0.5) / 12.0);
                sum += texture(uSrc, vUV + vec2(cos(a), sin(a)) * k * r * uTexel).rgb;
            }
            c = sum / 13.0;
        }
    }
    if (uGrade.w > 0.0) {
        vec3 g = (c - 0.5) * uGrade.y + 0.5 + uGrade.z;
        float grey = dot(g, vec3(0.299, 0.587, 0.114));
        g = mix(vec3(grey), g, uGrade.x);
        g = g * uTint + uLift;
        c = mix(c, clamp(g, 0.0, 1.0), uGrade.w);
    }
    c *= uRgb;
    fragColor = vec4(c, 1.0);
}
)";

// One colour over the whole viewport: with the blend (dst colour, src colour) the picture below
// comes out multiplied by twice this colour, an RGB filter without a picture of its own.
const char* const kTintFragment = R"(
in vec2 vUV;
uniform vec3 uHalfRgb;
out vec4 fragColor;
void main() { fragColor = vec4(uHalfRgb, 1.0); }
)";

}  // namespace engine::gl
