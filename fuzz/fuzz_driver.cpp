// Parses arbitrary bytes as a driver script. Beyond never crashing: every error names a line
// of the input, commands come in line order, and every command written back parses to the
// same command.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/driver/Script.h"

using namespace engine::driver;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';

    const ParseResult r = ParseScript(text);
    for (const std::string& e : r.errors) {
        if (e.rfind("line ", 0) != 0) Fail("error without a line: " + e);
        const long n = std::strtol(e.c_str() + 5, nullptr, 10);
        if (n < 1 || std::size_t(n) > lines) Fail("error names a line outside the input: " + e);
    }
    int previous = 0;
    for (const Command& c : r.commands) {
        if (c.line <= previous || std::size_t(c.line) > lines) Fail("command line numbers out of order");
        previous = c.line;
        const std::string written = FormatCommand(c);
        if (written.find('\n') != std::string::npos) Fail("written command spans lines: " + written);
        const ParseResult again = ParseScript(written);
        if (!again.ok() || again.commands.size() != 1) {
            Fail("written command does not parse: " + written + (again.errors.empty() ? "" : " -- " + again.errors[0]));
        }
        Command back = again.commands.front();
        back.line = c.line;
        if (!(back == c)) Fail("written command parses to another command: " + written);
    }
    return 0;
}
