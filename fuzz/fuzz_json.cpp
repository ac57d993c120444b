// Parses arbitrary bytes; whatever parses holds only valid UTF-8 (bytes that are not become
// U+FFFD) and must write out as valid UTF-8 and read back to an equal document, in both the
// compact and the pretty form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Utf8.h"

namespace {

// Recurses through the whole tree, array elements first and then object members, so a bad string
// at any depth is found. A scalar goes through both loops too.
void checkText(const engine::json::Value& value) {
    if (value.isString() && !engine::utf8::IsValid(value.asString())) {
        std::fprintf(stderr, "a string read is not UTF-8\n");
        std::abort();
    }
    for (const engine::json::Value& element : value) checkText(element);
    for (const engine::json::Member& m : value.members()) {
        if (!engine::utf8::IsValid(m.key)) {
            std::fprintf(stderr, "a key read is not UTF-8\n");
            std::abort();
        }
        checkText(m.value);
    }
}

void checkRoundTrip(const engine::json::Value& value, int indent) {
    std::string text = engine::json::Write(value, indent);
    // Has to come before the parse below: the parser turns bad bytes into U+FFFD, so a writer's
    // mistake would show up only as a changed document, or not at all.
    if (!engine::utf8::IsValid(text)) {
        std::fprintf(stderr, "written text is not UTF-8:\n%s\n", text.c_str());
        std::abort();
    }
    engine::json::Value back;
    engine::json::ParseError error;
    if (!engine::json::Parse(text, back, error)) {
        std::fprintf(stderr, "written text does not parse (%d:%d %s):\n%s\n", error.line,
                     error.column, error.message.c_str(), text.c_str());
        std::abort();
    }
    // Compares documents, not texts, so the input's own spacing doesn't matter.
    if (!(back == value)) {
        std::fprintf(stderr, "round trip changed the document:\n%s\n", text.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::json::Value value;
    engine::json::ParseError error;
    if (!engine::json::Parse(text, value, error)) {
        // Refusing input is a normal result, but it must come with a message and a position
        // counted from 1; a line or column of 0 aborts.
        if (error.message.empty() || error.line < 1 || error.column < 1) {
            std::fprintf(stderr, "parse failed without a message or position\n");
            std::abort();
        }
        return 0;
    }
    // Runs before the round trips so that a bad string from the parser isn't blamed on the writer.
    checkText(value);
    checkRoundTrip(value, -1);
    checkRoundTrip(value, 2);
    return 0;
}
