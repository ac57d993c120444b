#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/platform/Files.h"
#include "engine/platform/InputFile.h"
#include "engine/platform/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Png.h"

namespace engine {

namespace {

// The transparent comparator std::less<> lets a string_view be looked up without building a string
// first.
struct Cache {
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> named;
    std::set<std::string, std::less<>> reported;
    // Empty until SetDirectory is given a path; Directory() then works out the default at each
    // call.
    std::string dir;
};

Cache& cache() {
    static Cache c;
    return c;
}

// The environment variable wins without a check that the folder exists, and one set to nothing
// counts as unset. Next comes the working directory, then the source tree if one was compiled in.
std::string DefaultDirectory() {
    if (const char* env = std::getenv("LONGSHOT_ASSETS"); env && *env) return std::string(env) + "/textures";
    if (Files::Exists("assets/textures")) return "assets/textures";
#ifdef LONGSHOT_SOURCE_DIR
    return std::string(LONGSHOT_SOURCE_DIR) + "/assets/textures";
#else
    return "assets/textures";
#endif
}

// A white dot whose alpha falls off smoothly to the rim: the default particle.
std::vector<uint8_t> SoftDot(int n) {
    std::vector<uint8_t> px(std::size_t(n) * std::size_t(n) * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Texel centres mapped to -1..1: with n = 32, x = 0 gives -0.96875 and x = 31 gives
            // 0.96875, so the dot is symmetric.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // Corners lie further than 1 from the centre and are held at the rim, where alpha is
            // 0. Halfway out, d = 0.5 gives 0.25, stored as 64.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float a = (1 - d) * (1 - d);
            uint8_t* p = px.data() + (std::size_t(y) * n + x) * 4;
            // Colour stays white even where alpha is 0, so filtering between texels brings in no
            // dark fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255.0f + 0.5f);
        }
    return px;
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)) {
    SetPixels(width, height, std::move(rgba));
}

Texture::~Texture() { ReleaseGpu(); }

// Keeps the rule that rgba_ holds exactly width * height * 4 bytes, which the row copies in BindId
// depend on. The product is taken in size_t so that large sizes do not overflow int.
void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        Log::Error("Texture \"" + name_ + "\": pixel data does not match its size; using white");
        width = height = 1;
        rgba = {255, 255, 255, 255};
    }
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    dirty_ = true;
}

// Find pastes the name into a path, so a name must stay below the texture directory. The first
// problem met is the one returned.
std::string Texture::NameProblem(std::string_view name) {
    if (name.empty()) return "empty texture name";
    if (name.front() == '/' || name.back() == '/') return "texture names are relative, without a leading or trailing '/'";
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == ' ' || c == '.' || c == '/';
        if (!ok) return "texture names may hold letters, digits, spaces and _ - . / only";
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        // min turns "not found" into the end of the name. For "ui/icon" the parts are 0..2 and
        // 3..7; start then becomes 8, past the size of 7, and the loop ends.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return "texture names may not hold empty, '.' or '..' parts";
        start = end + 1;
    }
    return {};
}

Texture* Texture::White() {
    // Held outside the cache, so ClearCache does not invalidate this pointer.
    static Texture* white = [] {
        static Texture t("White", 1, 1, {255, 255, 255, 255});
        // One texel looks the same filtered or not; unfiltered it costs the software driver
        // far less for every pixel of every untextured surface.
        t.filterMode = FilterMode::Point;
        return &t;
    }();
    return white;
}

Texture* Texture::Register(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    auto& c = cache();
    auto tex = std::make_unique<Texture>(name, width, height, std::move(rgba));
    // Taken before the move, which leaves tex empty. Storing under a name already in use destroys
    // the texture held there before.
    Texture* raw = tex.get();
    c.named[std::move(name)] = std::move(tex);
    return raw;
}

Texture* Texture::Held(std::string_view name) {
    auto& c = cache();
    auto it = c.named.find(name);
    return it != c.named.end() ? it->second.get() : nullptr;
}

Texture* Texture::Find(std::string_view name) {
    auto& c = cache();
    if (auto it = c.named.find(name); it != c.named.end()) return it->second.get();
    auto standIn = [&](const std::string& why) {
        if (c.reported.insert(std::string(name)).second) Log::Warning("Texture \"" + std::string(name) + "\": " + why + "; drawing it white");
        auto tex = std::make_unique<Texture>(std::string(name), 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
        tex->missing_ = true;
        Texture* raw = tex.get();
        c.named[std::string(name)] = std::move(tex);
        return raw;
    };
    // After the cache, so a picture registered under this name takes the dot's place; before the
    // disk, so a file of this name is not read.
    if (name == "Default-Particle") return Register("Default-Particle", 32, 32, SoftDot(32));
    if (const std::string problem = NameProblem(name); !problem.empty()) return standIn(problem);
    const std::string path = Directory() + "/" + std::string(name) + ".png";
    if (!Files::Exists(path)) return standIn("no file " + path);
    std::string bytes, error;
    if (!InputFile::Read(path, InputFile::kImageBytes, bytes, error)) return standIn("cannot read " + path + ": " + error);
    Png::Image img;
    if (!Png::Decode(bytes, img, &error, kMaxPixels)) return standIn(path + ": " + error);
    return Register(std::string(name), img.width, img.height, std::move(img.rgba));
}

// Destroys the textures made by Register as well as those read from files.
void Texture::ClearCache() {
    cache().named.clear();
    cache().reported.clear();
}

// A lone "/" is kept as the root. The cache is emptied because the same names may mean other files
// in the new directory.
void Texture::SetDirectory(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    cache().dir = std::move(dir);
    ClearCache();
}

std::vector<uint8_t> Texture::HalfSize(int width, int height, const uint8_t* rgba) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> out(std::size_t(w) * std::size_t(h) * 4);
    const auto at = [&](int x, int y) { return rgba + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; };
    for (int y = 0; y < h; ++y) {
        // A side of 1 has no second row or column, so both samples fall on the same one. A height
        // of 5 gives 2 rows, read from rows 0 to 3.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
            uint8_t* o = out.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
            // The bytes add up as int, so four times 255 does not overflow. Adding 2 rounds: 0, 0,
            // 1, 1 gives 1 where plain division would give 0.
            for (int i = 0; i < 4; ++i) o[i] = uint8_t((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
    return out;
}

std::string Texture::Directory() { return cache().dir.empty() ? DefaultDirectory() : cache().dir; }

// Binds to whichever texture unit is active and leaves it bound. The GPU members are mutable
// because they only mirror the pixels and settings.
unsigned Texture::BindId() const {
    if (!gl::Loaded()) return 0;
    if (glId_ && glGeneration_ != gl::Generation()) {
        glId_ = 0;  // made under a context that is gone
        dirty_ = true;
    }
    if (!glId_) {
        gl::GenTextures(1, &glId_);
        glGeneration_ = gl::Generation();
    }
    gl::BindTexture(GL_TEXTURE_2D, glId_);
    // Turning mipmaps on after an upload needs the missing levels. Turning them off uploads
    // nothing, and the filter below goes on using the levels already there.
    if (mipmaps && !uploadedMipmaps_) dirty_ = true;
    if (dirty_) {
        // GL's first row is the bottom one; uv (0, 0) is the picture's bottom-left as well.
        std::vector<uint8_t> flipped(rgba_.size());
        const std::size_t row = std::size_t(width_) * 4;
        for (int y = 0; y < height_; ++y)
            std::copy_n(rgba_.data() + row * std::size_t(height_ - 1 - y), row, flipped.data() + row * std::size_t(y));
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        if (mipmaps) {
            // Made here rather than with glGenerateMipmap: the software driver builds a draw of
            // its own for that, which costs tens of milliseconds for each new texture size.
            std::vector<uint8_t> level = std::move(flipped);
            int w = width_, h = height_;
            // Runs down to 1x1, since OpenGL treats a mipmapped texture with missing levels as
            // incomplete. A 5x3 picture gives 2x1, then 1x1.
            for (GLint n = 1; w > 1 || h > 1; ++n) {
                level = HalfSize(w, h, level.data());
                w = std::max(1, w / 2);
                h = std::max(1, h / 2);
                gl::TexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            }
        }
        uploadedMipmaps_ = mipmaps;
        dirty_ = false;
        // Matches no real mode, so the block below runs and picks the minifying filter for the
        // levels just uploaded.
        uploadedFilter_ = FilterMode(-1);
    }
    if (uploadedFilter_ != filterMode || uploadedWrap_ != wrapMode) {
        const bool point = filterMode == FilterMode::Point;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point                ? GL_NEAREST
                                                           : uploadedMipmaps_ ? GL_LINEAR_MIPMAP_LINEAR
                                                                              : GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        uploadedFilter_ = filterMode;
        uploadedWrap_ = wrapMode;
    }
    return glId_;
}

void Texture::ReleaseGpu() const {
    // In a newer context the same number may belong to another texture, so the name is deleted
    // only in the context that made it.
    if (glId_ && gl::Loaded() && glGeneration_ == gl::Generation()) gl::DeleteTextures(1, &glId_);
    glId_ = 0;
    dirty_ = true;
}

}  // namespace engine
