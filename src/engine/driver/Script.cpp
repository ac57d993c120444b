/*
 * Turns script text into commands and writes commands back as text. ParseScript cuts the text into
 * lines, Tokenize splits a line into words, quoted strings and bracketed JSON, and ParseLine finds
 * the command in kCommands and reads its arguments through a Cursor, with ParseCondition taking
 * over for expect and until. A mistake is thrown as LineError from wherever it is found and caught
 * in ParseScript, which goes on with the next line. FormatCommand and FormatCondition go the other
 * way and quote where Tokenize would otherwise read the text differently, so a change to the token
 * rules has to be made on both sides.
 */
#include "engine/driver/Script.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/input/KeyCode.h"

namespace engine::driver {
namespace {

// ---------------------------------------------------------------------------------------------
// Tokens

enum class TokenKind { Word, Quoted, Bracket };

// The kind is kept because quotes change the meaning: "12" in quotes is a string as a field value
// and never a number, and a quoted command name is not a command. For quoted tokens the text is
// the content alone, with escapes resolved.
struct Token {
    std::string text;
    TokenKind kind = TokenKind::Word;
};

// A mistake on the current line; caught per line so one bad line does not hide the others.
struct LineError {
    std::string message;
};

// The carriage return counts as blank, so lines ending in CR LF need no special handling. Newline
// is absent because ParseScript has already cut the text there.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Gives no tokens for a blank line or one that holds only a comment. Throws LineError at the first
// malformed token, so a partial list is never returned.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> out;
    std::size_t i = 0;
    const std::size_t n = line.size();
    // Refuses text glued to a closing quote or bracket: "a"b is an error rather than two tokens.
    auto requireBlankAfter = [&](const char* what) {
        if (i < n && !IsBlank(line[i]))
            throw LineError{std::string("expected a blank after ") + what + ", found '" + line[i] + "'"};
    };
    while (true) {
        while (i < n && IsBlank(line[i])) ++i;
        // A # starts a comment only where a token could begin; inside a word, as in a#b, it is an
        // ordinary character.
        if (i >= n || line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.kind = TokenKind::Quoted;
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.text.push_back(c);
                    continue;
                }
                // A backslash as the last character has nothing to escape; closed stays false and
                // the line is reported as unterminated.
                if (i >= n) break;
                const char e = line[i++];
                switch (e) {
                    case '"': t.text.push_back('"'); break;
                    case '\\': t.text.push_back('\\'); break;
                    case 'n': t.text.push_back('\n'); break;
                    case 't': t.text.push_back('\t'); break;
                    default: throw LineError{std::string("unknown escape '\\") + e + "' in a quoted string"};
                }
            }
            if (!closed) throw LineError{"unterminated quoted string"};
            requireBlankAfter("the closing quote");
        } else if (line[i] == '[' || line[i] == '{') {
            // The raw JSON becomes one token, blanks included, up to the bracket that brings the
            // depth back to 0. In {"a": "]"} the first brace makes it 1, the ] is skipped as part
            // of a string, and the last brace ends the token. Both bracket kinds share one count,
            // so a mismatch such as [1} passes here and is left for json::Parse in fieldValue.
            t.kind = TokenKind::Bracket;
            const char open = line[i];
            int depth = 0;
            bool inString = false;
            const std::size_t start = i;
            for (; i < n; ++i) {
                const char c = line[i];
                if (inString) {
                    // Steps over the escaped character, so an escaped quote does not end the
                    // string. A backslash at the end of the line carries i past n, and the check
                    // after the loop throws before substr is reached.
                    if (c == '\\') ++i;
                    else if (c == '"') inString = false;
                } else if (c == '"') {
                    inString = true;
                } else if (c == '[' || c == '{') {
                    ++depth;
                } else if (c == ']' || c == '}') {
                    if (--depth == 0) {
                        ++i;
                        break;
                    }
                }
            }
            if (depth != 0 || i > n) throw LineError{std::string("unclosed '") + open + "'"};
            t.text.assign(line.substr(start, i - start));
            requireBlankAfter("the closing bracket");
        } else {
            // A bare word runs to the next blank; quotes, brackets and backslashes inside it are
            // kept as written.
            const std::size_t start = i;
            while (i < n && !IsBlank(line[i])) ++i;
            t.text.assign(line.substr(start, i - start));
        }
        out.push_back(std::move(t));
    }
    return out;
}

// For messages only: escapes are not put back, unlike in Quoted.
std::string Shown(const Token& t) {
    return t.kind == TokenKind::Quoted ? "\"" + t.text + "\"" : "'" + t.text + "'";
}

// Gives a number only when the whole word is one: reading 1.5.2 stops after 1.5, so it is refused,
// and so is 1e999, which does not fit a double. Quoted and bracket tokens are no numbers whatever
// they hold.
std::optional<double> ToNumber(const Token& t) {
    if (t.kind != TokenKind::Word || t.text.empty()) return std::nullopt;
    const char* first = t.text.data();
    const char* last = first + t.text.size();
    // from_chars takes a leading minus but no leading plus.
    if (*first == '+') ++first;
    // from_chars also reads "inf" and "nan"; only plain decimal numbers are meant here.
    for (const char* p = first; p != last; ++p)
        if (!std::strchr("0123456789.+-eE", *p)) return std::nullopt;
    double d = 0.0;
    const auto [end, ec] = std::from_chars(first, last, d);
    if (ec != std::errc() || end != last || !std::isfinite(d)) return std::nullopt;
    return d;
}

// ---------------------------------------------------------------------------------------------
// Commands

// Walks the tokens of one line; every accessor names what it wanted when it fails.
class Cursor {
public:
    // The tokens must include the command name, since reading starts behind it; command and usage
    // serve only the failure messages.
    Cursor(std::vector<Token> tokens, std::string command, std::string usage)
        : tokens_(std::move(tokens)), command_(std::move(command)), usage_(std::move(usage)) {}

    bool atEnd() const { return pos_ >= tokens_.size(); }

    // The reference points into tokens_ and stays valid as long as the cursor, because the list is
    // not changed after construction.
    const Token& next(const char* what) {
        if (atEnd()) Fail(std::string("missing ") + what);
        return tokens_[pos_++];
    }
    // Takes a token of any kind, so a bracketed one comes through as its raw text.
    std::string word(const char* what) { return next(what).text; }

    // Both bounds are themselves allowed values.
    double number(const char* what, double min, double max) {
        const Token& t = next(what);
        const std::optional<double> d = ToNumber(t);
        if (!d) Fail(std::string("expected ") + what + " (a number), got " + Shown(t));
        if (*d < min || *d > max) Fail(std::string(what) + " out of range: " + t.text);
        return *d;
    }
    // Read as a double first, so 2.0 and 1e3 pass as 2 and 1000 while 2.5 is refused. The range is
    // checked before the cast, which would be undefined for a value that int64_t cannot hold.
    int64_t whole(const char* what, int64_t min, int64_t max) {
        const Token& t = next(what);
        const std::optional<double> d = ToNumber(t);
        if (!d || std::floor(*d) != *d) Fail(std::string("expected ") + what + " (a whole number), got " + Shown(t));
        if (*d < double(min) || *d > double(max)) Fail(std::string(what) + " out of range: " + t.text);
        return int64_t(*d);
    }

    // No return is needed after Fail because it is [[noreturn]]; number and whole rely on the same
    // when they read *d after their checks.
    PrefType prefType() {
        const Token& t = next("int|float|string");
        if (t.text == "int") return PrefType::Int;
        if (t.text == "float") return PrefType::Float;
        if (t.text == "string") return PrefType::String;
        Fail("expected int, float or string, got " + Shown(t));
    }

    // Limits the value to what the stored type can hold, so 3000000000 is refused as an int here
    // instead of being cut by the cast in Executor::Execute.
    json::Value prefValue(PrefType type) {
        switch (type) {
            case PrefType::Int:
                return json::Value(whole("VALUE", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
            case PrefType::Float:
                return json::Value(number("VALUE", -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
            case PrefType::String: return json::Value(word("VALUE"));
        }
        return {};
    }

    // A field's expected value: JSON (a number, true/false/null, a [list] or {object}); a
    // quoted token, or a bare word that is not JSON, is a string.
    json::Value fieldValue() {
        const Token& t = next("VALUE");
        // Quoted tokens skip the JSON reader, so "12" stays a string while a bare 12 becomes a
        // number.
        if (t.kind == TokenKind::Quoted) return json::Value(t.text);
        json::Value v;
        json::ParseError error;
        if (json::Parse(t.text, v, error)) return v;
        // A bracketed token that does not parse is an error, while a bare word such as Idle falls
        // through to a string.
        if (t.kind == TokenKind::Bracket)
            Fail("VALUE is not valid JSON: " + error.message + " at column " + std::to_string(error.column));
        return json::Value(t.text);
    }

    void end() {
        if (!atEnd()) Fail("unexpected " + Shown(tokens_[pos_]) + " after the command");
    }

    [[noreturn]] void Fail(const std::string& problem) const {
        throw LineError{command_ + ": " + problem + " (usage: " + usage_ + ")"};
    }
    // Lets ParseCondition put in a more precise usage once the condition is known.
    void setUsage(std::string usage) { usage_ = std::move(usage); }

private:
    std::vector<Token> tokens_;
    std::size_t pos_ = 1;  // the command name is token 0
    std::string command_;
    std::string usage_;
};

struct CommandForm {
    const char* name;
    CommandKind kind;
    const char* usage;
};

// Read in both directions: ParseLine looks up names here, CommandName looks up kinds. IncludeBegin
// and IncludeEnd have no row, so no script line can produce them. A new command needs a row here
// and a case in ParseLine, FormatCommand and Executor::Execute.
constexpr CommandForm kCommands[] = {
    {"run", CommandKind::Run, "run SECONDS"},
    {"frames", CommandKind::Frames, "frames N"},
    {"until", CommandKind::Until, "until COND [SECONDS]"},
    {"expect", CommandKind::Expect, "expect COND"},
    {"click", CommandKind::Click, "click TARGET"},
    {"slider", CommandKind::Slider, "slider TARGET VALUE"},
    {"toggle", CommandKind::Toggle, "toggle TARGET on|off"},
    {"hold", CommandKind::Hold, "hold CONTROL"},
    {"release", CommandKind::Release, "release CONTROL"},
    {"axis", CommandKind::Axis, "axis CONTROL VALUE"},
    {"key", CommandKind::Key, "key KEY"},
    {"touch", CommandKind::Touch, "touch X Y"},
    {"drag", CommandKind::Drag, "drag X1 Y1 X2 Y2"},
    {"aim", CommandKind::Aim, "aim TARGET"},
    {"pref", CommandKind::PrefSet, "pref set int|float|string KEY VALUE"},
    {"dump", CommandKind::Dump, "dump [TARGET]"},
    {"screenshot", CommandKind::Screenshot, "screenshot FILE"},
    {"quit", CommandKind::Quit, "quit"},
    {"include", CommandKind::Include, "include FILE"},
    {"window", CommandKind::Window, "window focus-lost|focus-gained|minimize|restore"},
    {"app", CommandKind::App, "app background|foreground|lowmemory|terminate"},
};

struct ConditionForm {
    const char* name;
    ConditionKind kind;
    const char* usage;
};

// A new condition needs a row here, a case in ParseCondition and FormatCondition, and its name in
// kConditionList, which is a separate literal that nothing keeps in step.
constexpr ConditionForm kConditions[] = {
    {"scene", ConditionKind::Scene, "scene NAME"},
    {"active", ConditionKind::Active, "active TARGET"},
    {"inactive", ConditionKind::Inactive, "inactive TARGET"},
    {"interactable", ConditionKind::Interactable, "interactable TARGET"},
    {"text", ConditionKind::Text, "text TARGET \"TEXT\""},
    {"pref", ConditionKind::Pref, "pref int|float|string KEY VALUE"},
    {"field", ConditionKind::Field, "field TARGET COMPONENT.FIELD VALUE"},
    {"timescale", ConditionKind::TimeScale, "timescale VALUE"},
    {"log", ConditionKind::Log, "log \"SUBSTRING\""},
    {"analytics", ConditionKind::Analytics, "analytics \"EVENT\""},
};

constexpr const char* kConditionList =
    "scene, active, inactive, interactable, text, pref, field, timescale, log, analytics";

// Reads a condition from the cursor's position and leaves what follows, such as the seconds of
// until, to the caller.
Condition ParseCondition(Cursor& in, const char* commandUsage) {
    const Token& head = in.next("COND");
    const ConditionForm* form = nullptr;
    for (const ConditionForm& s : kConditions)
        if (head.kind == TokenKind::Word && head.text == s.name) form = &s;
    if (!form) in.Fail("unknown condition " + Shown(head) + "; one of " + kConditionList);
    // Later failures show both forms, such as "until COND [SECONDS] with COND = scene NAME",
    // including those for arguments the caller reads after the condition.
    in.setUsage(std::string(commandUsage) + " with COND = " + form->usage);
    Condition c;
    c.kind = form->kind;
    switch (c.kind) {
        case ConditionKind::Scene: c.target = in.word("NAME"); break;
        case ConditionKind::Active:
        case ConditionKind::Inactive:
        case ConditionKind::Interactable: c.target = in.word("TARGET"); break;
        case ConditionKind::Text:
            c.target = in.word("TARGET");
            c.text = in.word("TEXT");
            break;
        case ConditionKind::Pref:
            c.prefType = in.prefType();
            c.target = in.word("KEY");
            c.value = in.prefValue(c.prefType);
            break;
        case ConditionKind::Field: {
            c.target = in.word("TARGET");
            c.text = in.word("COMPONENT.FIELD");
            // Only the first dot is looked at, and it needs text on both sides: Door.open passes
            // with its dot at 4, while .open, Door and Door. are refused. Whether the component
            // and field exist is not checked while parsing.
            const std::size_t dot = c.text.find('.');
            if (dot == 0 || dot == std::string::npos || dot + 1 == c.text.size())
                in.Fail("expected COMPONENT.FIELD, got '" + c.text + "'");
            c.value = in.fieldValue();
            break;
        }
        case ConditionKind::TimeScale: c.value = json::Value(in.number("VALUE", 0.0, 100.0)); break;
        case ConditionKind::Log: c.target = in.word("SUBSTRING"); break;
        case ConditionKind::Analytics: c.target = in.word("EVENT"); break;
    }
    return c;
}

// The tokens must not be empty, which ParseScript makes sure of. Arguments are read strictly from
// left to right, so the order of the reads in each case is the syntax of the command.
Command ParseLine(std::vector<Token> tokens, int line) {
    const Token& head = tokens.front();
    const CommandForm* form = nullptr;
    for (const CommandForm& s : kCommands)
        if (head.kind == TokenKind::Word && head.text == s.name) form = &s;
    if (!form) throw LineError{"unknown command " + Shown(head)};

    Cursor in(std::move(tokens), form->name, form->usage);
    Command c;
    c.kind = form->kind;
    c.line = line;
    switch (c.kind) {
        case CommandKind::Run: c.number = in.number("SECONDS", 0.0, kMaxSeconds); break;
        // The count shares the double field that holds the seconds of run; Executor::Execute casts
        // it back to a whole number.
        case CommandKind::Frames: c.number = double(in.whole("N", 0, kMaxFrames)); break;
        case CommandKind::Until:
            c.condition = ParseCondition(in, form->usage);
            // Whatever is left after the condition is taken as the time limit.
            c.number = in.atEnd() ? kDefaultUntilSeconds : in.number("SECONDS", 0.0, kMaxSeconds);
            break;
        case CommandKind::Expect: c.condition = ParseCondition(in, form->usage); break;
        case CommandKind::Click:
        case CommandKind::Aim: c.target = in.word("TARGET"); break;
        case CommandKind::Slider:
            c.target = in.word("TARGET");
            // kMaxSeconds is only a bound on the size of the number here; the value is no time.
            c.number = in.number("VALUE", -kMaxSeconds, kMaxSeconds);
            break;
        case CommandKind::Toggle: {
            c.target = in.word("TARGET");
            const Token& t = in.next("on|off");
            if (t.text != "on" && t.text != "off") in.Fail("expected on or off, got " + Shown(t));
            c.on = t.text == "on";
            break;
        }
        case CommandKind::Hold:
        case CommandKind::Release: c.target = in.word("CONTROL"); break;
        case CommandKind::Axis:
            c.target = in.word("CONTROL");
            c.number = in.number("VALUE", -kMaxSeconds, kMaxSeconds);
            break;
        case CommandKind::Key: {
            const Token& t = in.next("KEY");
            // Checked already while parsing, so a misspelled key is reported with its line like
            // any syntax mistake. The name is what gets stored, and Executor::Execute looks it up
            // again when the command's turn comes.
            if (!ParseKeyCode(t.text))
                in.Fail("unknown key " + Shown(t) + " (keys are named like Escape, Back, F5, Space, Return, A, Alpha1, UpArrow)");
            c.target = t.text;
            break;
        }
        case CommandKind::Touch:
            // Bounded only roughly, and negative values pass: Executor::Execute compares the point
            // with the screen size, which is not known here.
            c.number = in.number("X", -kMaxSeconds, kMaxSeconds);
            c.number2 = in.number("Y", -kMaxSeconds, kMaxSeconds);
            break;
        case CommandKind::Drag:
            c.number = in.number("X1", -kMaxSeconds, kMaxSeconds);
            c.number2 = in.number("Y1", -kMaxSeconds, kMaxSeconds);
            c.number3 = in.number("X2", -kMaxSeconds, kMaxSeconds);
            c.number4 = in.number("Y2", -kMaxSeconds, kMaxSeconds);
            break;
        case CommandKind::PrefSet: {
            // The word set is required but not stored; FormatCommand writes it back from a
            // literal.
            const Token& sub = in.next("'set'");
            if (sub.text != "set") in.Fail("expected 'set', got " + Shown(sub) + " (pref as a test goes after expect or until)");
            c.prefType = in.prefType();
            c.target = in.word("KEY");
            c.value = in.prefValue(c.prefType);
            break;
        }
        case CommandKind::Dump:
            if (!in.atEnd()) {
                c.target = in.word("TARGET");
                // This flag, not an empty target, tells the dump of one object from the dump of
                // the world: dump "" still has a target.
                c.hasTarget = true;
            }
            break;
        case CommandKind::Screenshot:
        case CommandKind::Include: c.target = in.word("FILE"); break;
        case CommandKind::Window: {
            const Token& t = in.next("CHANGE");
            // Uses the same function as Executor::Execute, so a name accepted here is sure to be
            // understood there.
            if (!ParseWindowChange(t.text))
                in.Fail("expected focus-lost, focus-gained, minimize or restore, got " + Shown(t));
            c.target = t.text;
            break;
        }
        case CommandKind::App: {
            const Token& t = in.next("EVENT");
            if (!AppLifecycle::Parse(t.text))
                in.Fail("expected background, foreground, lowmemory or terminate, got " + Shown(t));
            c.target = t.text;
            break;
        }
        case CommandKind::Quit:
        // The include markers appear only to complete the switch, as the lookup above cannot yield
        // them.
        case CommandKind::IncludeBegin:
        case CommandKind::IncludeEnd: break;
    }
    // Leftover tokens are an error: frames 5 6 fails on the 6.
    in.end();
    return c;
}

// ---------------------------------------------------------------------------------------------
// Writing back

std::string Number(double d) {
    // to_chars gives the shortest digits that read back as the same double, whatever the locale:
    // 0.1 stays 0.1. An exponent such as 1e+30 is accepted by ToNumber again.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// True where Tokenize would not give s back as one bare word: an empty one would vanish, a leading
// # would begin a comment and a blank would split it. The unsigned char matters, because with a
// signed one the bytes of non-ASCII UTF-8 letters would be negative and count as control
// characters.
bool NeedsQuotes(std::string_view s) {
    if (s.empty() || s.front() == '#' || s.front() == '[' || s.front() == '{' || s.front() == '"') return true;
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7f || c == '"') return true;
    return false;
}

// Mirrors the escapes that Tokenize resolves; a new escape has to be added in both places.
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default: out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

// A backslash alone calls for no quotes, since bare words have no escapes.
std::string Word(std::string_view s) { return NeedsQuotes(s) ? Quoted(s) : std::string(s); }

std::string PrefValueText(PrefType type, const json::Value& v) {
    switch (type) {
        case PrefType::Int: return std::to_string(v.asInt());
        case PrefType::Float: return Number(v.asDouble());
        case PrefType::String: return Word(v.asString());
    }
    return {};
}

}  // namespace

// Kinds without a row in kCommands give "?".
const char* CommandName(CommandKind kind) {
    for (const CommandForm& s : kCommands)
        if (s.kind == kind) return s.name;
    return "?";
}

const char* ConditionName(ConditionKind kind) {
    for (const ConditionForm& s : kConditions)
        if (s.kind == kind) return s.name;
    return "?";
}

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "?";
}

// Good lines still yield commands when others fail, so errors has to be empty before the commands
// can be taken as the full script. Lines count from 1, with blank and comment lines included.
ParseResult ParseScript(std::string_view text) {
    ParseResult result;
    int line = 0;
    std::size_t pos = 0;
    // For "run 1\nquit" the newline is at 5, the second line starts at 6 and ends at the text's
    // size, 10, and pos 11 then ends the loop. A text that ends in a newline gives one more empty
    // line, which yields no command.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++line;
        try {
            std::vector<Token> tokens = Tokenize(raw);
            if (!tokens.empty()) result.commands.push_back(ParseLine(std::move(tokens), line));
        } catch (const LineError& e) {
            result.errors.push_back("line " + std::to_string(line) + ": " + e.message);
        }
    }
    return result;
}

// Writes the arguments in the order ParseCondition reads them. Strings to be matched are quoted
// even where a bare word would do.
std::string FormatCondition(const Condition& c) {
    std::string out = ConditionName(c.kind);
    switch (c.kind) {
        case ConditionKind::Scene:
        case ConditionKind::Active:
        case ConditionKind::Inactive:
        case ConditionKind::Interactable: out += " " + Word(c.target); break;
        case ConditionKind::Text: out += " " + Word(c.target) + " " + Quoted(c.text); break;
        case ConditionKind::Pref:
            out += std::string(" ") + PrefTypeName(c.prefType) + " " + Word(c.target) + " " +
                   PrefValueText(c.prefType, c.value);
            break;
        case ConditionKind::Field:
            // Strings are always quoted: a bare 12 or true would read back as JSON.
            out += " " + Word(c.target) + " " + Word(c.text) + " " +
                   (c.value.isString() ? Quoted(c.value.asString()) : json::Write(c.value));
            break;
        case ConditionKind::TimeScale: out += " " + Number(c.value.asDouble()); break;
        case ConditionKind::Log:
        case ConditionKind::Analytics: out += " " + Quoted(c.target); break;
    }
    return out;
}

// The same four names stand in the usage of window and in the message in ParseLine, so a change
// has to reach all three.
std::optional<AppFocus::Change> ParseWindowChange(std::string_view name) {
    if (name == "focus-lost") return AppFocus::Change::FocusLost;
    if (name == "focus-gained") return AppFocus::Change::FocusGained;
    if (name == "minimize") return AppFocus::Change::Minimized;
    if (name == "restore") return AppFocus::Change::Restored;
    return std::nullopt;
}

std::string FormatCommand(const Command& c) {
    // The markers stand for the included script: its start is written as the include line, its end
    // as a comment, which Tokenize would skip. Both return before CommandName is asked, as it has
    // no name for them.
    if (c.kind == CommandKind::IncludeBegin) return "include " + Word(c.target);
    if (c.kind == CommandKind::IncludeEnd) return "# end of " + Word(c.target);
    std::string out = CommandName(c.kind);
    switch (c.kind) {
        case CommandKind::Run: out += " " + Number(c.number); break;
        // The cast keeps to_string from writing 5 as 5.000000.
        case CommandKind::Frames: out += " " + std::to_string(int64_t(c.number)); break;
        case CommandKind::Until:
            out += " " + FormatCondition(c.condition);
            // The default is left out, and ParseLine puts it back when the text is read again.
            if (c.number != kDefaultUntilSeconds) out += " " + Number(c.number);
            break;
        case CommandKind::Expect: out += " " + FormatCondition(c.condition); break;
        case CommandKind::Click:
        case CommandKind::Aim:
        case CommandKind::Hold:
        case CommandKind::Release:
        case CommandKind::Key:
        case CommandKind::Screenshot:
        case CommandKind::Include:
        case CommandKind::Window:
        case CommandKind::App: out += " " + Word(c.target); break;
        case CommandKind::Slider:
        case CommandKind::Axis: out += " " + Word(c.target) + " " + Number(c.number); break;
        case CommandKind::Toggle: out += " " + Word(c.target) + (c.on ? " on" : " off"); break;
        case CommandKind::Touch: out += " " + Number(c.number) + " " + Number(c.number2); break;
        case CommandKind::Drag:
            out += " " + Number(c.number) + " " + Number(c.number2) + " " + Number(c.number3) + " " + Number(c.number4);
            break;
        case CommandKind::PrefSet:
            out += std::string(" set ") + PrefTypeName(c.prefType) + " " + Word(c.target) + " " +
                   PrefValueText(c.prefType, c.value);
            break;
        case CommandKind::Dump:
            if (c.hasTarget) out += " " + Word(c.target);
            break;
        case CommandKind::Quit:
        case CommandKind::IncludeBegin:
        case CommandKind::IncludeEnd: break;
    }
    return out;
}

}  // namespace engine::driver
