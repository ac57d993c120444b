#pragma once
// Reading the animation asset files: every mistake is reported with the file, the line and
// the field it is about, and reading goes on so one pass shows them all.
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace engine::animfile {

// Collects messages with the file and line of the value they are about.
class Reader {
public:
    Reader(const std::string& display, std::vector<std::string>& errors)
        : display_(display), errors_(errors), start_(errors.size()) {}

    bool Fail(const json::Value& at, const std::string& field, const std::string& problem) {
        return FailAt(at.line(), field, problem);
    }
    bool FailAt(int line, const std::string& field, const std::string& problem) {
        std::string where = line > 0 ? display_ + ":" + std::to_string(line) : display_;
        errors_.push_back(where + ": " + (field.empty() ? "" : field + ": ") + problem);
        return false;
    }
    bool ok() const { return errors_.size() == start_; }

    bool Number(const json::Value& v, const std::string& field, float& out) {
        if (!v.isNumber()) return Fail(v, field, "expected a number");
        const double d = v.asDouble();
        if (!std::isfinite(float(d))) return Fail(v, field, "number out of range");
        out = float(d);
        return true;
    }
    bool Floats(const json::Value& v, const std::string& field, std::size_t minN, std::size_t maxN, float* out) {
        if (!v.isArray() || v.size() < minN || v.size() > maxN) {
            return Fail(v, field, minN == maxN ? "expected a list of " + std::to_string(minN) + " numbers"
                                               : "expected a list of " + std::to_string(minN) + " or " +
                                                     std::to_string(maxN) + " numbers");
        }
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!Number(v[i], field + "[" + std::to_string(i) + "]", out[i])) return false;
        return true;
    }

    // Members other than `known` are mistakes (a misspelt key would otherwise do nothing).
    void OnlyKeys(const json::Value& obj, const std::string& field, std::initializer_list<const char*> known) {
        for (const json::Member& m : obj.members()) {
            bool found = false;
            for (const char* k : known) found = found || m.key == k;
            if (!found) FailAt(m.line, field, "unknown key \"" + m.key + "\"");
        }
    }

private:
    const std::string& display_;
    std::vector<std::string>& errors_;
    std::size_t start_;
};

// Parses a file or a text; a syntax error or an unreadable file becomes one message.
inline bool ParseText(std::string_view text, const std::string& display, json::Value& doc,
                      std::vector<std::string>& errors) {
    json::ParseError error;
    if (json::Parse(text, doc, error)) return true;
    errors.push_back(display + ":" + std::to_string(error.line) + ": " + error.message);
    return false;
}
inline bool ParseFile(const std::string& path, const std::string& display, json::Value& doc,
                      std::vector<std::string>& errors) {
    json::ParseError error;
    if (json::ParseFile(path, doc, error)) return true;
    errors.push_back(error.line > 0 ? display + ":" + std::to_string(error.line) + ": " + error.message
                                    : display + ": " + error.message);
    return false;
}

}  // namespace engine::animfile
