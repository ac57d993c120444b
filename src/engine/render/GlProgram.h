#pragma once
// Shader programs of the renderer. Sources are written once in the GLSL subset that OpenGL
// 3.3 core and OpenGL ES 3.0 share; the version line is put in front to match the context.
#include <string>
#include <unordered_map>

namespace engine::gl {

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links; attributes are bound to locations 0.. in the order given by
    // `attributes` (comma separated). On failure `error` holds the driver's log.
    bool Build(const char* name, const char* vertex, const char* fragment, const char* attributes, bool gles,
               std::string* error);
    void Release();
    void Use() const;
    int Loc(const char* uniform) const;  // cached; -1 for a uniform the driver dropped
    bool ok() const { return id_ != 0; }

private:
    unsigned id_ = 0;
    unsigned generation_ = 0;
    mutable std::unordered_map<std::string, int> locations_;
};

// The renderer's shader sources.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;
extern const char* const kTintFragment;

}  // namespace engine::gl
