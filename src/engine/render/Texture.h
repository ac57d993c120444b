#pragma once
// Pictures for materials and GUI drawing. Named textures come from
// assets/textures/NAME.png and are loaded once; a missing or unreadable one is logged once
// and stands in as plain white so the scene still draws.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }  // RGBA, top row first
    // True when this is a stand-in for a texture that could not be loaded.
    bool missing() const { return missing_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    // Smaller copies for drawing the picture shrunk (3D surfaces far away). Text and GUI
    // pictures drawn at their own size go without: the software driver spends a shader
    // build and a draw on every set of them.
    bool mipmaps = true;

    // Replaces the pixels (the GPU copy follows at the next use).
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);

    // Texture files hold at most this many pixels (2048 x 2048, 16 MiB of RGBA, what a phone
    // takes in its stride); a larger one is refused before it is unpacked.
    static constexpr std::size_t kMaxPixels = std::size_t(2048) * 2048;

    // The texture named `name` (no extension; sub-folders with '/'). Never null: unknown names
    // give a white stand-in, with one log line per name (a file that cannot be read, is not a
    // PNG or is too large among them). "Default-Particle" is a soft dot made in code.
    static Texture* Find(std::string_view name);
    // The texture held under `name` now, or null: never reads a file nor makes a stand-in.
    static Texture* Held(std::string_view name);
    // A 1x1 opaque white picture (an untextured material samples this).
    static Texture* White();
    // Adds or replaces a named texture made in code (generated pictures, tests).
    static Texture* Register(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // Forgets the loaded textures and the names logged as missing.
    static void ClearCache();
    // Where textures are read from; defaults to $LONGSHOT_ASSETS/textures or assets/textures.
    static void SetDirectory(std::string dir);
    static std::string Directory();
    // Why a name is refused (absolute paths, "..", odd characters), or empty when it is fine.
    static std::string NameProblem(std::string_view name);
    // The next smaller mip level of an RGBA picture: max(1, size / 2) each way, each texel the
    // rounded mean of the 2x2 block below it (an odd last row or column is left out).
    static std::vector<uint8_t> HalfSize(int width, int height, const uint8_t* rgba);

    // OpenGL texture name, uploading the pixels first if needed (needs a current context).
    unsigned BindId() const;
    void ReleaseGpu() const;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
    bool missing_ = false;
    mutable unsigned glId_ = 0;
    mutable unsigned glGeneration_ = 0;
    mutable bool dirty_ = true;
    mutable FilterMode uploadedFilter_ = FilterMode::Bilinear;
    mutable TextureWrapMode uploadedWrap_ = TextureWrapMode::Repeat;
    mutable bool uploadedMipmaps_ = false;
};

}  // namespace engine
