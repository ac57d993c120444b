#include "engine/render/Png.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace engine::Png {

namespace {

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t Adler32(const uint8_t* data, std::size_t size) {
    uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void Put32(std::string& s, uint32_t v) {
    s.push_back(char(v >> 24));
    s.push_back(char(v >> 16));
    s.push_back(char(v >> 8));
    s.push_back(char(v));
}

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, uint32_t(data.size()));
    std::string body(type, 4);
    body += data;
    png += body;
    Put32(png, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// --- inflate (RFC 1951) ---

struct BitReader {
    const uint8_t* p;
    std::size_t size;
    std::size_t pos = 0;
    uint32_t bits = 0;
    int count = 0;
    bool overrun = false;

    uint32_t Get(int n) {
        while (count < n) {
            if (pos >= size) {
                overrun = true;
                return 0;
            }
            bits |= uint32_t(p[pos++]) << count;
            count += 8;
        }
        const uint32_t v = bits & ((1u << n) - 1u);
        bits >>= n;
        count -= n;
        return v;
    }
    void AlignToByte() {
        bits = 0;
        count = 0;
    }
};

// Canonical Huffman code, decoded bit by bit (tables are small and images are too).
struct Huffman {
    uint16_t counts[16] = {};
    std::vector<uint16_t> symbols;

    bool Build(const uint8_t* lengths, int n) {
        std::memset(counts, 0, sizeof counts);
        for (int i = 0; i < n; ++i) counts[lengths[i]]++;
        counts[0] = 0;
        int left = 1;
        for (int len = 1; len < 16; ++len) {
            left <<= 1;
            left -= counts[len];
            if (left < 0) return false;  // over-subscribed
        }
        uint16_t offsets[16] = {};
        for (int len = 1; len < 15; ++len) offsets[len + 1] = uint16_t(offsets[len] + counts[len]);
        symbols.assign(std::size_t(n), 0);
        for (int i = 0; i < n; ++i)
            if (lengths[i]) symbols[offsets[lengths[i]]++] = uint16_t(i);
        return true;
    }

    int Decode(BitReader& br) const {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= int(br.Get(1));
            if (br.overrun) return -1;
            const int count = counts[len];
            if (code - count < first) return symbols[std::size_t(index + (code - first))];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        return -1;
    }
};

constexpr uint16_t kLenBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                   35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
                                    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool InflateBlock(BitReader& br, const Huffman& lit, const Huffman& dist, std::vector<uint8_t>& out, std::size_t maxBytes,
                  std::string* error) {
    for (;;) {
        const int sym = lit.Decode(br);
        if (sym < 0) return Fail(error, "damaged compressed data");
        if (sym < 256) {
            if (out.size() >= maxBytes) return Fail(error, "image data too large");
            out.push_back(uint8_t(sym));
        } else if (sym == 256) {
            return true;
        } else {
            const int li = sym - 257;
            if (li >= 29) return Fail(error, "damaged compressed data");
            const std::size_t len = kLenBase[li] + br.Get(kLenExtra[li]);
            const int di = dist.Decode(br);
            if (di < 0 || di >= 30) return Fail(error, "damaged compressed data");
            const std::size_t d = kDistBase[di] + br.Get(kDistExtra[di]);
            if (br.overrun) return Fail(error, "compressed data ends early");
            if (d > out.size()) return Fail(error, "damaged compressed data");
            if (out.size() + len > maxBytes) return Fail(error, "image data too large");
            const std::size_t from = out.size() - d;
            for (std::size_t i = 0; i < len; ++i) out.push_back(out[from + i]);
        }
    }
}

bool DynamicTables(BitReader& br, Huffman& lit, Huffman& dist, std::string* error) {
    const int hlit = int(br.Get(5)) + 257, hdist = int(br.Get(5)) + 1, hclen = int(br.Get(4)) + 4;
    static constexpr uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    uint8_t codeLengths[19] = {};
    for (int i = 0; i < hclen; ++i) codeLengths[order[i]] = uint8_t(br.Get(3));
    Huffman lenCode;
    if (br.overrun || !lenCode.Build(codeLengths, 19)) return Fail(error, "damaged compressed data");
    uint8_t lengths[320] = {};
    int n = 0;
    while (n < hlit + hdist) {
        const int sym = lenCode.Decode(br);
        if (sym < 0) return Fail(error, "damaged compressed data");
        if (sym < 16) {
            lengths[n++] = uint8_t(sym);
            continue;
        }
        int repeat = 0;
        uint8_t value = 0;
        if (sym == 16) {
            if (n == 0) return Fail(error, "damaged compressed data");
            value = lengths[n - 1];
            repeat = 3 + int(br.Get(2));
        } else if (sym == 17) {
            repeat = 3 + int(br.Get(3));
        } else {
            repeat = 11 + int(br.Get(7));
        }
        if (n + repeat > hlit + hdist) return Fail(error, "damaged compressed data");
        while (repeat--) lengths[n++] = value;
    }
    if (br.overrun || lengths[256] == 0) return Fail(error, "damaged compressed data");
    if (!lit.Build(lengths, hlit) || !dist.Build(lengths + hlit, hdist)) return Fail(error, "damaged compressed data");
    return true;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, std::size_t size, uint32_t crc) {
    const auto& t = CrcTable();
    crc ^= 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool Inflate(std::string_view z, std::vector<uint8_t>& out, std::string* error, std::size_t maxBytes) {
    out.clear();
    const auto* p = reinterpret_cast<const uint8_t*>(z.data());
    if (z.size() < 6) return Fail(error, "compressed data too short");
    if ((p[0] & 0x0F) != 8 || (uint32_t(p[0]) << 8 | p[1]) % 31 != 0 || (p[1] & 0x20))
        return Fail(error, "not a zlib stream");
    BitReader br{p + 2, z.size() - 2};
    bool last = false;
    while (!last) {
        last = br.Get(1) != 0;
        const uint32_t type = br.Get(2);
        if (br.overrun) return Fail(error, "compressed data ends early");
        if (type == 0) {
            br.AlignToByte();
            if (br.pos + 4 > br.size) return Fail(error, "compressed data ends early");
            const uint32_t len = br.p[br.pos] | uint32_t(br.p[br.pos + 1]) << 8;
            const uint32_t nlen = br.p[br.pos + 2] | uint32_t(br.p[br.pos + 3]) << 8;
            br.pos += 4;
            if ((len ^ 0xFFFFu) != nlen) return Fail(error, "damaged compressed data");
            if (br.pos + len > br.size) return Fail(error, "compressed data ends early");
            if (out.size() + len > maxBytes) return Fail(error, "image data too large");
            out.insert(out.end(), br.p + br.pos, br.p + br.pos + len);
            br.pos += len;
        } else if (type == 1) {
            static const std::pair<Huffman, Huffman> fixed = [] {
                uint8_t l[288];
                for (int i = 0; i < 144; ++i) l[i] = 8;
                for (int i = 144; i < 256; ++i) l[i] = 9;
                for (int i = 256; i < 280; ++i) l[i] = 7;
                for (int i = 280; i < 288; ++i) l[i] = 8;
                uint8_t d[30];
                std::memset(d, 5, sizeof d);
                std::pair<Huffman, Huffman> h;
                h.first.Build(l, 288);
                h.second.Build(d, 30);
                return h;
            }();
            if (!InflateBlock(br, fixed.first, fixed.second, out, maxBytes, error)) return false;
        } else if (type == 2) {
            Huffman lit, dist;
            if (!DynamicTables(br, lit, dist, error) || !InflateBlock(br, lit, dist, out, maxBytes, error)) return false;
        } else {
            return Fail(error, "damaged compressed data");
        }
    }
    br.AlignToByte();
    if (br.pos + 4 > br.size) return Fail(error, "compressed data ends early");
    if (Get32(br.p + br.pos) != Adler32(out.data(), out.size())) return Fail(error, "checksum mismatch in image data");
    return true;
}

std::string Encode(const uint8_t* pixels, int width, int height, int channels) {
    std::string raw;
    const std::size_t row = std::size_t(width) * std::size_t(channels);
    raw.reserve((row + 1) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter: none
        raw.append(reinterpret_cast<const char*>(pixels) + row * std::size_t(y), row);
    }
    std::string z;
    z.push_back(char(0x78));
    z.push_back(char(0x01));
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? '\1' : '\0');
        z.push_back(char(n & 0xFF));
        z.push_back(char(n >> 8));
        z.push_back(char(~n & 0xFF));
        z.push_back(char((~n >> 8) & 0xFF));
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    Put32(z, Adler32(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()));

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    Put32(ihdr, uint32_t(width));
    Put32(ihdr, uint32_t(height));
    ihdr += char(8);                            // bit depth
    ihdr += char(channels == 4 ? 6 : 2);        // colour type: RGBA or RGB
    ihdr += std::string("\0\0\0", 3);           // deflate, adaptive filters, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

namespace {

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

bool Decode(std::string_view bytes, Image& out, std::string* error, std::size_t maxPixels) {
    out = Image{};
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < 8 || std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) != 0) return Fail(error, "not a PNG file");
    std::size_t pos = 8;
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = -1;
    std::string idat;
    std::vector<uint8_t> palette, paletteAlpha;
    bool ended = false;
    while (!ended) {
        if (pos + 12 > bytes.size()) return Fail(error, "PNG file ends early");
        const uint32_t len = Get32(p + pos);
        if (len > bytes.size() - pos - 12) return Fail(error, "PNG file ends early");
        const std::string_view type(bytes.data() + pos + 4, 4);
        const uint8_t* data = p + pos + 8;
        if (Crc32(p + pos + 4, len + 4) != Get32(data + len)) return Fail(error, "PNG chunk checksum mismatch");
        if (type == "IHDR") {
            if (len != 13) return Fail(error, "bad PNG header");
            width = Get32(data);
            height = Get32(data + 4);
            depth = data[8];
            colorType = data[9];
            if (data[10] != 0 || data[11] != 0) return Fail(error, "unknown PNG compression");
            if (data[12] != 0) return Fail(error, "interlaced PNG files are not supported");
        } else if (type == "PLTE") {
            palette.assign(data, data + len);
        } else if (type == "tRNS") {
            paletteAlpha.assign(data, data + len);
        } else if (type == "IDAT") {
            idat.append(reinterpret_cast<const char*>(data), len);
        } else if (type == "IEND") {
            ended = true;
        }
        pos += 12 + len;
    }
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return Fail(error, "bad PNG size");
    if (std::size_t(width) * height > maxPixels)
        return Fail(error, "PNG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than the " +
                               std::to_string(maxPixels) + " pixels allowed");
    int channels = 0;
    switch (colorType) {
        case 0: channels = 1; break;
        case 2: channels = 3; break;
        case 3: channels = 1; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return Fail(error, "unknown PNG colour type");
    }
    const bool depthOk = depth == 8 || (depth == 16 && colorType != 3) || (colorType == 3 && (depth == 1 || depth == 2 || depth == 4));
    if (!depthOk) return Fail(error, "unsupported PNG bit depth");
    if (colorType == 3 && palette.empty()) return Fail(error, "PNG palette missing");

    const std::size_t bpp = std::max<std::size_t>(1, std::size_t(channels * depth) / 8);  // filter step in bytes
    const std::size_t stride = (std::size_t(width) * std::size_t(channels) * std::size_t(depth) + 7) / 8;
    // The rows are all the stream may hold, so a hostile stream cannot unpack beyond them.
    std::vector<uint8_t> raw;
    if (!Inflate(idat, raw, error, (stride + 1) * height)) return false;
    if (raw.size() < (stride + 1) * height) return Fail(error, "PNG image data too short");

    std::vector<uint8_t> prev(stride, 0), cur(stride);
    out.width = int(width);
    out.height = int(height);
    out.rgba.resize(std::size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* line = raw.data() + y * (stride + 1);
        const uint8_t filter = line[0];
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
            int v = line[1 + i];
            switch (filter) {
                case 0: break;
                case 1: v += a; break;
                case 2: v += b; break;
                case 3: v += (a + b) / 2; break;
                case 4: v += Paeth(a, b, c); break;
                default: return Fail(error, "bad PNG row filter");
            }
            cur[i] = uint8_t(v);
        }
        uint8_t* dst = out.rgba.data() + std::size_t(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            // Sample s of this pixel, narrowed to 8 bits.
            auto sample = [&](int s) -> uint8_t {
                if (depth == 16) return cur[(std::size_t(x) * channels + std::size_t(s)) * 2];
                if (depth == 8) return cur[std::size_t(x) * channels + std::size_t(s)];
                const std::size_t bit = std::size_t(x) * std::size_t(depth);
                return uint8_t((cur[bit / 8] >> (8 - depth - int(bit % 8))) & ((1 << depth) - 1));
            };
            uint8_t* px = dst + std::size_t(x) * 4;
            switch (colorType) {
                case 0: px[0] = px[1] = px[2] = sample(0); px[3] = 255; break;
                case 4: px[0] = px[1] = px[2] = sample(0); px[3] = sample(1); break;
                case 2: px[0] = sample(0); px[1] = sample(1); px[2] = sample(2); px[3] = 255; break;
                case 6: px[0] = sample(0); px[1] = sample(1); px[2] = sample(2); px[3] = sample(3); break;
                case 3: {
                    const std::size_t i = sample(0);
                    if (i * 3 + 2 >= palette.size()) return Fail(error, "PNG palette index out of range");
                    px[0] = palette[i * 3];
                    px[1] = palette[i * 3 + 1];
                    px[2] = palette[i * 3 + 2];
                    px[3] = i < paletteAlpha.size() ? paletteAlpha[i] : 255;
                    break;
                }
            }
        }
        std::swap(prev, cur);
    }
    return true;
}

}  // namespace engine::Png
