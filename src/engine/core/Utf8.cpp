/*
 * Checks, repairs and shortens UTF-8 text. Next measures and judges one character; IsValid stops
 * at the first bad one, while AppendMended copies good stretches whole and puts U+FFFD in place of
 * each bad part. Both step over ASCII bytes themselves to spare a call. Clip looks only at
 * continuation bits and does not validate.
 */
#include "engine/core/Utf8.h"

namespace engine::utf8 {

std::size_t Next(std::string_view text, std::size_t at, bool& valid) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    valid = true;
    if (lead < 0x80) return 1;
    std::size_t need = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    // C0 and C1 could only begin overlong forms of ASCII, so they fall through to the invalid
    // branch along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        // A smaller second byte would encode a value below U+10000, which fits in three bytes.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        valid = false;
        return 1;
    }
    std::size_t n = 1;
    for (std::size_t k = 0; k < need; ++k, ++n) {
        if (at + n >= text.size()) {
            valid = false;
            return n;
        }
        const unsigned char c = byte(at + n);
        const unsigned char lo = k == 0 ? low : 0x80, hi = k == 0 ? high : 0xBF;
        // The offending byte is not counted, as it may start the next character: for E2 82 41 the
        // result is 2 and the "A" is read next.
        if (c < lo || c > hi) {
            valid = false;
            return n;
        }
    }
    return n;
}

bool IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        bool valid = false;
        i += Next(text, i, valid);
        if (!valid) return false;
    }
    return true;
}

void AppendMended(std::string& out, std::string_view text) {
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        bool valid = false;
        const std::size_t n = Next(text, i, valid);
        if (!valid) {
            // For "a", FF, "b" this copies "a", adds the replacement and moves run to 2, leaving
            // "b" for the final append.
            out.append(text.substr(run, i - run));
            out.append(kReplacement);
            run = i + n;
        }
        i += n;
    }
    out.append(text.substr(run));
}

std::string Mended(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendMended(out, text);
    return out;
}

bool Mend(std::string& text) {
    if (IsValid(text)) return false;
    text = Mended(text);
    return true;
}

std::string Clip(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // With a limit of 2, the bytes 61 C3 A9 are cut back from 2 to 1, so the two-byte character is
    // dropped whole. The ellipsis comes on top of the limit.
    std::size_t cut = maxBytes;
    // Back to the start of the character the cut falls in (at most three continuation bytes).
    for (int k = 0; k < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++k) --cut;
    std::string out(text.substr(0, cut));
    out.append(kEllipsis);
    return out;
}

}  // namespace engine::utf8
