/*
 * Holds the function pointers declared in Gl.h and fills them from the current context, along with
 * a flag and a counter that record successful loads.
 */
#include "engine/render/Gl.h"

#include <SDL2/SDL_video.h>

namespace engine::gl {

#define LS_GL_DEFINE(ret, name, args) ret(APIENTRY* name) args = nullptr;
LS_GL_FUNCTIONS(LS_GL_DEFINE)
#undef LS_GL_DEFINE

namespace {
bool loaded = false;
unsigned generation = 0;
}

bool Load(const char** missing) {
    loaded = false;
#define LS_GL_FETCH(ret, name, args)                                                   \
    name = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress("gl" #name));   \
    if (!name) {                                                                       \
        if (missing) *missing = "gl" #name;                                            \
        return false;                                                                  \
    }
    // The macro returns from Load at the first null pointer, so the lines below run only when the
    // whole list was fetched.
    LS_GL_FUNCTIONS(LS_GL_FETCH)
#undef LS_GL_FETCH
    loaded = true;
    ++generation;
    return true;
}

bool Loaded() { return loaded; }
unsigned Generation() { return generation; }

// The generation is kept, so ids from before do not match after the next Load.
void Unload() {
#define LS_GL_CLEAR(ret, name, args) name = nullptr;
    LS_GL_FUNCTIONS(LS_GL_CLEAR)
#undef LS_GL_CLEAR
    loaded = false;
}

}  // namespace engine::gl
