/*
 * Turns a parsed script into one flat command list by splicing the commands of included scripts in
 * place of the include lines. LoadScript parses the main text, and Expand then walks its commands,
 * calling the reader and itself for each include. A chain of script names, shared by the whole
 * recursion, stops loops and excessive depth. A failed include adds an error and expansion goes
 * on, so one load reports problems from several includes.
 */
#include <algorithm>
#include <filesystem>

#include "engine/driver/Script.h"

namespace engine::driver {
namespace {

namespace fs = std::filesystem;

// `chain` holds the scripts being read, outermost first, to refuse a loop.
void Expand(ParseResult& parsed, const std::string& path, const ScriptReader& read, std::vector<std::string>& chain,
            ParseResult& out) {
    for (Command& c : parsed.commands) {
        if (c.kind != CommandKind::Include) {
            out.commands.push_back(std::move(c));
            continue;
        }
        const std::string where = "line " + std::to_string(c.line) + ": ";
        const fs::path target = fs::path(c.target).is_absolute() ? fs::path(c.target)
                                                                   : fs::path(path).parent_path() / c.target;
        const std::string name = target.lexically_normal().string();
        // The main script is already in the chain, so with a limit of 8 at most seven includes
        // nest below it.
        if (int(chain.size()) >= kMaxIncludeDepth) {
            out.errors.push_back(where + "include " + c.target + ": scripts nest more than " +
                                 std::to_string(kMaxIncludeDepth) + " deep");
            continue;
        }
        // Only scripts still open are in the chain, so including one file twice in a row is
        // allowed.
        if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
            out.errors.push_back(where + "include " + c.target + ": " + name + " is already being read (an include loop)");
            continue;
        }
        std::string text, error;
        if (!read(name, text, error)) {
            out.errors.push_back(where + "include " + c.target + ": " + error);
            continue;
        }
        ParseResult inner = ParseScript(text);
        for (Command& ic : inner.commands)
            if (ic.file.empty()) ic.file = name;
        ParseResult expanded;
        chain.push_back(name);
        Expand(inner, name, read, chain, expanded);
        chain.pop_back();
        for (const std::string& e : inner.errors) out.errors.push_back(where + "in " + name + ": " + e);
        for (const std::string& e : expanded.errors) out.errors.push_back(where + "in " + name + ": " + e);
        // The markers carry the line and file of the include command itself, and the included
        // script's name as target.
        Command begin;
        begin.kind = CommandKind::IncludeBegin;
        begin.line = c.line;
        begin.file = c.file;
        begin.target = name;
        Command end = begin;
        end.kind = CommandKind::IncludeEnd;
        out.commands.push_back(std::move(begin));
        for (Command& ic : expanded.commands) out.commands.push_back(std::move(ic));
        out.commands.push_back(std::move(end));
    }
}

}  // namespace

ParseResult LoadScript(const std::string& path, std::string_view text, const ScriptReader& read) {
    ParseResult parsed = ParseScript(text);
    ParseResult out;
    out.errors = std::move(parsed.errors);
    std::vector<std::string> chain{fs::path(path).lexically_normal().string()};
    Expand(parsed, path, read, chain, out);
    return out;
}

}  // namespace engine::driver
