#pragma once
// Text from outside (asset and settings files, scripts, answers of services) may hold bytes
// that are not UTF-8. Readers mend it on the way in, so every later writer (the driver's
// dump, the journal, saved files) can count on valid UTF-8 and strict JSON readers accept
// what we write. Messages quote outside text through Clip, so a huge line stays a short quote.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";     // U+2026

// How many bytes from text[at] (at < size) make the next character. `valid` is false when
// they are not a well-formed one (a stray continuation byte, an overlong form, a surrogate, a
// code point above U+10FFFF, a sequence cut short); the length is then that of the maximal
// ill-formed subpart, at least 1, which never takes in an ASCII byte.
std::size_t Next(std::string_view text, std::size_t at, bool& valid);

bool IsValid(std::string_view text);

// Appends text with every ill-formed part replaced by U+FFFD (one per maximal ill-formed
// subpart, as Unicode recommends, so "\xE2\x82" is one replacement and "\xFF\xFF" two).
void AppendMended(std::string& out, std::string_view text);
std::string Mended(std::string_view text);
// Mends in place; false when nothing needed mending.
bool Mend(std::string& text);

// At most `maxBytes` bytes of text, cut at a character boundary, with "…" added when cut.
std::string Clip(std::string_view text, std::size_t maxBytes);

}  // namespace engine::utf8
