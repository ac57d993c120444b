/*
 * Holds a JSON document as a tree of values, parses text into it and writes it back out. A Value
 * owns its string, array or object on the heap, and reading it as the wrong type gives an empty or
 * null result instead of an error. Parse runs a recursive descent over the text: each step moves
 * one shared cursor and returns false once it has filled in the error, which ends the whole parse.
 * Write walks the finished tree recursively, and writes Floats so that they parse as Floats again.
 */
#include "engine/core/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "engine/core/Utf8.h"
#include "engine/platform/InputFile.h"

namespace engine::json {

const char* TypeName(Type type) {
    switch (type) {
        case Type::Null: return "null";
        case Type::Bool: return "bool";
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::String: return "string";
        case Type::Array: return "array";
        case Type::Object: return "object";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------
// Value

// Documents hold many values; keep each one at three words.
static_assert(sizeof(Value) <= 3 * sizeof(void*));

namespace {
// Shared results for lookups that find nothing. The accessors return references, so these have to
// outlive the call.
const std::string kEmptyString;
const std::vector<Member> kNoMembers;
const Value kNull;
}  // namespace

Value::Value(std::string s) : type_(Type::String), string_(new std::string(std::move(s))) {}

Value Value::Array() {
    Value v;
    // Allocated before the type is set: if new throws, the destructor of v does not take it for an
    // Array and delete a vector that was never made.
    v.array_ = new std::vector<Value>();
    v.type_ = Type::Array;
    return v;
}

Value Value::Object() {
    Value v;
    v.object_ = new std::vector<Member>();
    v.type_ = Type::Object;
    return v;
}

// A deep copy: nested containers are copied through their vectors, down to the last level. The
// source position goes along with the content.
Value::Value(const Value& other) : line_(other.line_), column_(other.column_) {
    switch (other.type_) {
        case Type::Null:
        case Type::Bool: bool_ = other.bool_; break;
        case Type::Int: int_ = other.int_; break;
        case Type::Float: float_ = other.float_; break;
        case Type::String: string_ = new std::string(*other.string_); break;
        case Type::Array: array_ = new std::vector<Value>(*other.array_); break;
        case Type::Object: object_ = new std::vector<Member>(*other.object_); break;
    }
    type_ = other.type_;
}

Value::Value(Value&& other) noexcept { take(other); }

Value& Value::operator=(const Value& other) {
    // Copies into a temporary and then moves it in. A throwing allocation leaves this value as it
    // was, and other may be a child of this value.
    if (this != &other) *this = Value(other);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // Depends on the order of Type: the types that own no heap memory come before String. An
    // owning type placed earlier would have its pointer overwritten here without being deleted.
    if (type_ < Type::String) {
        // Nothing owned here, so `other` cannot live inside this value.
        take(other);
        return *this;
    }
    // Keep the old content alive until the move is done: `other` may live inside it.
    Value old(std::move(*this));
    // Take v = std::move(*v.find("a")): old now owns the member vector, so the child is still
    // alive while it is taken, and the vector is freed when old goes out of scope.
    take(other);
    return *this;
}

// Moves other's content (and owned pointer) here; expects this value to own nothing.
void Value::take(Value& other) noexcept {
    line_ = other.line_;
    column_ = other.column_;
    type_ = other.type_;
    switch (other.type_) {
        case Type::Null:
        case Type::Bool: bool_ = other.bool_; break;
        case Type::Int: int_ = other.int_; break;
        case Type::Float: float_ = other.float_; break;
        case Type::String: string_ = other.string_; break;
        case Type::Array: array_ = other.array_; break;
        case Type::Object: object_ = other.object_; break;
    }
    // The source becomes Null, so its destructor does not delete the pointer that this value now
    // owns.
    other.type_ = Type::Null;
    other.bool_ = false;
}

Value::~Value() { destroy(); }

void Value::destroy() noexcept {
    switch (type_) {
        case Type::String: delete string_; break;
        case Type::Array: delete array_; break;
        case Type::Object: delete object_; break;
        default: break;
    }
    // Back to Null, so that a second call would find nothing to delete.
    type_ = Type::Null;
    bool_ = false;
}

double Value::asDouble() const {
    if (type_ == Type::Float) return float_;
    // Integers beyond 2^53 may be rounded here, as a double cannot hold each of them.
    if (type_ == Type::Int) return static_cast<double>(int_);
    return 0.0;
}

const std::string& Value::asString() const {
    return type_ == Type::String ? *string_ : kEmptyString;
}

std::size_t Value::size() const {
    if (type_ == Type::Array) return array_->size();
    if (type_ == Type::Object) return object_->size();
    return 0;
}

const Value& Value::operator[](std::size_t index) const {
    // A wrong type or an index past the end gives the shared null, so chained lookups such as
    // v[2][0] need no checks between them. The caller cannot tell this from a null stored in the
    // document.
    if (type_ != Type::Array || index >= array_->size()) return kNull;
    return (*array_)[index];
}

const Value* Value::begin() const {
    // For anything but an array, begin and end are both null, so a range-for over it runs zero
    // times.
    return type_ == Type::Array ? array_->data() : nullptr;
}

const Value* Value::end() const {
    return type_ == Type::Array ? array_->data() + array_->size() : nullptr;
}

const std::vector<Member>& Value::members() const {
    return type_ == Type::Object ? *object_ : kNoMembers;
}

const Member* Value::findMember(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    // A linear scan in document order; cost grows with the number of members.
    for (const Member& m : *object_)
        if (m.key == key) return &m;
    return nullptr;
}

const Value* Value::find(std::string_view key) const {
    const Member* m = findMember(key);
    return m ? &m->value : nullptr;
}

Value* Value::find(std::string_view key) {
    // Reuses the const search. Casting const away is allowed because this overload is called on a
    // value that is not const.
    return const_cast<Value*>(std::as_const(*this).find(key));
}

// A Null turns into an array on the first push; on other types but Array the call changes nothing.
// The argument is taken by value, so pushing a copy of one of the array's own elements works even
// when the vector grows.
Value& Value::push_back(Value v) {
    if (type_ == Type::Null) *this = Array();
    if (type_ == Type::Array) array_->push_back(std::move(v));
    return *this;
}

// A Null turns into an object on the first set; on other types but Object the call changes
// nothing. An existing key keeps its place in the order and gets the new value, so building
// through set makes no duplicate keys.
Value& Value::set(std::string_view key, Value v) {
    if (type_ == Type::Null) *this = Object();
    if (type_ != Type::Object) return *this;
    if (Value* existing = find(key)) {
        *existing = std::move(v);
    } else {
        Member m;
        m.key = std::string(key);
        m.value = std::move(v);
        object_->push_back(std::move(m));
    }
    return *this;
}

// The types must match first, so Int 1 and Float 1.0 differ. Line and column of the two values are
// not compared. Objects are compared member by member in order, so the same members in another
// order are unequal.
bool operator==(const Value& a, const Value& b) {
    if (a.type_ != b.type_) return false;
    switch (a.type_) {
        case Type::Null: return true;
        case Type::Bool: return a.bool_ == b.bool_;
        case Type::Int: return a.int_ == b.int_;
        case Type::Float: return a.float_ == b.float_;
        case Type::String: return *a.string_ == *b.string_;
        case Type::Array: return *a.array_ == *b.array_;
        case Type::Object: return *a.object_ == *b.object_;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Parser

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes a string copies as they stand (printable ASCII but the quote and the backslash), and
// the bytes skipSpace looks at; one table lookup per byte on the long runs of both.
enum : std::uint8_t { kPlain = 1, kSpace = 2 };
// Bits, not exclusive classes: the space and the slash are plain inside a string and also stop
// skipSpace, which is why the second loop uses |=. The slash is there because it may open a
// comment. Control bytes and those from 0x80 up are not plain, so parseString looks at them one by
// one.
constexpr auto kCharClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0x20; c < 0x80; ++c)
        if (c != '"' && c != '\\') table[static_cast<std::size_t>(c)] = kPlain;
    for (char c : {' ', '\t', '\r', '\n', '/'}) table[static_cast<unsigned char>(c)] |= kSpace;
    return table;
}();
// The cast matters: where char is signed, a byte from 0x80 up would give a negative index.
bool isPlain(char c) { return kCharClass[static_cast<unsigned char>(c)] & kPlain; }
bool mayBeSpace(char c) { return kCharClass[static_cast<unsigned char>(c)] & kSpace; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Encodes one code point in one to four bytes: 0x20AC gives E2 82 AC. The caller has already ruled
// out lone surrogates, and a combined pair reaches 0x10FFFF at most.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Objects with many members check duplicate keys through a hash set of member indexes;
// indexes stay valid while the member vector grows, and lookups by string_view need no copy.
struct KeyIndex {
    // An index hashes as the key it points to, so a lookup by text lands in the same bucket as the
    // stored index. The pointer is to the vector itself, not to its elements, so it survives
    // reallocation.
    struct Hash {
        using is_transparent = void;
        const std::vector<Member>* members;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
        std::size_t operator()(std::size_t index) const {
            return (*this)(std::string_view((*members)[index].key));
        }
    };
    // Both overloads of key bring their argument to text, so that index with index and text with
    // index compare through one operator.
    struct Equal {
        using is_transparent = void;
        const std::vector<Member>* members;
        std::string_view key(std::size_t index) const { return (*members)[index].key; }
        std::string_view key(std::string_view k) const { return k; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return key(a) == key(b);
        }
    };
    using Set = std::unordered_set<std::size_t, Hash, Equal>;
};

// Up to this many members, isDuplicate scans. The same limit decides when parseObject fills the
// index, so both places have to use it.
constexpr std::size_t kLinearKeyCheck = 16;

}  // namespace

// The state of one parse. The cursor p runs towards end, while line and lineStart follow it for
// error positions. The parse methods return false only after error is filled, and callers pass
// that straight up, so nothing is unwound on failure.
struct Parser {
    const char* p = nullptr;
    const char* end = nullptr;
    const char* lineStart = nullptr;
    int line = 1;
    int depth = 0;
    bool strict = false;  // Syntax::Strict
    ParseError* error = nullptr;

    // Columns start at 1 and count bytes: a two-byte UTF-8 character takes two columns, a tab one.
    int columnOf(const char* at) const { return static_cast<int>(at - lineStart) + 1; }

    // The position at must lie on the current line, since the column is measured from lineStart.
    // Returning false lets callers fail and return in one statement.
    bool fail(const char* at, std::string message) {
        error->message = std::move(message);
        error->line = line;
        error->column = columnOf(at);
        return false;
    }
    // For errors found after newlines were passed (the start of a string, a comment).
    bool failAt(int atLine, int atColumn, std::string message) {
        error->message = std::move(message);
        error->line = atLine;
        error->column = atColumn;
        return false;
    }

    void newline(const char* at) {
        // Expects the address of the newline itself. It does not move the cursor; the caller does.
        ++line;
        lineStart = at + 1;
    }

    // Whitespace and comments. Most calls meet a value or a delimiter straight away.
    bool skipSpace() {
        if (p < end && !mayBeSpace(*p)) return true;
        return skipSpaceRun();
    }

    // Returns false only for a block comment that never ends. Running out of input is fine here;
    // whoever needs another character reports that.
    bool skipSpaceRun() {
        while (p < end) {
            char c = *p;
            if (c == ' ' || c == '\t' || c == '\r') {
                ++p;
            } else if (c == '\n') {
                newline(p);
                ++p;
            } else if (strict) {
                // Strict syntax has no comments. The slash is left in place, and the caller
                // rejects it as an unexpected character.
                break;
            } else if (c == '/' && p + 1 < end && p[1] == '/') {
                p += 2;
                const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
                // Stops at the newline, not after it, so the branch above counts the line.
                p = nl ? static_cast<const char*>(nl) : end;
            } else if (c == '/' && p + 1 < end && p[1] == '*') {
                int startLine = line;
                int startColumn = columnOf(p);
                p += 2;
                for (;;) {
                    if (p >= end) return failAt(startLine, startColumn, "unterminated comment");
                    if (*p == '*' && p + 1 < end && p[1] == '/') {
                        p += 2;
                        break;
                    }
                    if (*p == '\n') newline(p);
                    ++p;
                }
            } else {
                break;
            }
        }
        return true;
    }

    // Expects blanks to be skipped already and leaves the cursor right after the value. The first
    // character alone decides which kind is parsed.
    bool parseValue(Value& out) {
        if (p >= end) return fail(p, "unexpected end of input");
        int valueLine = line;
        int valueColumn = columnOf(p);
        bool ok;
        switch (*p) {
            case '{': ok = parseObject(out); break;
            case '[': ok = parseArray(out); break;
            case '"': {
                std::string s;
                ok = parseString(s);
                if (ok) out = Value(std::move(s));
                break;
            }
            case 't': ok = parseLiteral("true", Value(true), out); break;
            case 'f': ok = parseLiteral("false", Value(false), out); break;
            case 'n': ok = parseLiteral("null", Value(), out); break;
            default:
                if (*p == '-' || isDigit(*p)) {
                    ok = parseNumber(out);
                } else {
                    ok = fail(p, "expected a value");
                }
        }
        // Has to follow the parsing: the assignment to out brings along the position of its source
        // and would overwrite one set earlier.
        if (ok) out.setPosition(valueLine, valueColumn);
        return ok;
    }

    // Does not look at what follows the word. In "truex" the word is accepted and the caller then
    // fails on the x, where it wants a delimiter or the end.
    bool parseLiteral(std::string_view word, Value v, Value& out) {
        if (static_cast<std::size_t>(end - p) < word.size() ||
            std::string_view(p, word.size()) != word)
            return fail(p, "expected a value");
        p += word.size();
        out = std::move(v);
        return true;
    }

    // Walks the JSON grammar itself, because from_chars would also accept forms such as "01" or
    // "1.". A number with neither a fraction nor an exponent becomes an Int, otherwise a Float: 1
    // is an Int, 1.0 and 1e0 are Floats.
    bool parseNumber(Value& out) {
        const char* start = p;
        bool integral = true;
        if (*p == '-') ++p;
        if (p >= end || !isDigit(*p)) return fail(start, "invalid number");
        if (*p == '0') {
            ++p;
            if (p < end && isDigit(*p)) return fail(start, "invalid number (leading zero)");
        } else {
            while (p < end && isDigit(*p)) ++p;
        }
        const char* point = nullptr;
        if (p < end && *p == '.') {
            integral = false;
            point = p;
            ++p;
            if (p >= end || !isDigit(*p)) return fail(start, "invalid number");
            while (p < end && isDigit(*p)) ++p;
        }
        // The short cut is for numbers with a point and no exponent. If decimal declines, the
        // cursor is already at the end of the number and from_chars below reads the same text.
        if (point && (p >= end || (*p != 'e' && *p != 'E')) && decimal(start, point, out)) return true;
        if (p < end && (*p == 'e' || *p == 'E')) {
            integral = false;
            ++p;
            if (p < end && (*p == '+' || *p == '-')) ++p;
            if (p >= end || !isDigit(*p)) return fail(start, "invalid number");
            while (p < end && isDigit(*p)) ++p;
        }
        if (integral) {
            std::int64_t i = 0;
            auto [ptr, ec] = std::from_chars(start, p, i);
            // 9223372036854775807 still fits and stays exact; one more fails here and goes on as a
            // Float.
            if (ec == std::errc() && ptr == p) {
                out = Value(i);
                return true;
            }
            // Too big for 64 bits: it can still be a (rounded) Float.
        }
        double d = 0.0;
        auto [ptr, ec] = std::from_chars(start, p, d);
        // A number such as 1e999 is an error instead of an infinity, which the writer could not
        // put back as a number.
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(d)))
            return fail(start, "number out of range");
        if (ec != std::errc() || ptr != p) return fail(start, "invalid number");
        out = Value(d);
        return true;
    }

    // A plain decimal of at most 15 digits, [start, p) with its point at `point`: its digits
    // and the power of ten dividing them are both exact doubles, so one division rounds as
    // from_chars does (and is much cheaper). Longer ones are left to from_chars.
    bool decimal(const char* start, const char* point, Value& out) const {
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool negative = *start == '-';
        const char* digits = negative ? start + 1 : start;
        // The distance from digits to p includes the point, hence the minus one. Fifteen digits
        // stay below 10^15 and so below 2^53, where each integer is an exact double.
        if (p - digits - 1 > 15) return false;
        std::uint64_t m = 0;
        for (const char* c = digits; c < p; ++c)
            if (c != point) m = m * 10 + static_cast<std::uint64_t>(*c - '0');
        // For "12.50", m is 1250 and two digits follow the point, so the result is 1250 / 100 =
        // 12.5. At least one digit stands before the point, so the table index is 14 at most.
        const double d = static_cast<double>(m) / kPow10[p - point - 1];
        // The sign is applied to the finished double, so "-0.0" keeps its negative zero, which the
        // integer m could not hold.
        out = Value(negative ? -d : d);
        return true;
    }

    bool parseHex4(const char* at, std::uint32_t& cp) {
        // The argument points at the first hex digit, two bytes after the backslash, so at - 2
        // puts the error on the escape itself. The cursor is not moved; the caller does that.
        if (end - at < 4) return fail(at - 2, "invalid \\u escape");
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hexDigit(at[i]);
            if (h < 0) return fail(at - 2, "invalid \\u escape");
            cp = cp * 16 + static_cast<std::uint32_t>(h);
        }
        return true;
    }

    // Expects p at the opening quote; leaves p after the closing quote.
    bool parseString(std::string& out) {
        int startLine = line;
        int startColumn = columnOf(p);
        ++p;
        for (;;) {
            // Each round copies a whole run of plain bytes at once and then deals with the one
            // byte that stopped it: a byte above ASCII, the closing quote, a control character or
            // an escape.
            const char* run = p;
            while (p < end && isPlain(*p)) ++p;
            out.append(run, p);
            if (p >= end) return failAt(startLine, startColumn, "unterminated string");
            char c = *p;
            if (static_cast<unsigned char>(c) >= 0x80) {
                // Outside text may not be UTF-8; what is not becomes U+FFFD here, once.
                bool valid = false;
                const std::size_t n = utf8::Next(std::string_view(p, static_cast<std::size_t>(end - p)), 0, valid);
                // Strict parsing refuses bad bytes; otherwise the replacement character goes in
                // and the cursor passes the n bytes that utf8::Next reported.
                if (!valid && strict) return fail(p, "text is not UTF-8");
                if (valid) out.append(p, n);
                else out += utf8::kReplacement;
                p += n;
                continue;
            }
            if (c == '"') {
                ++p;
                return true;
            }
            if (c != '\\') {
                // A raw newline most likely means a forgotten closing quote, so the error points
                // at the start of the string. Other raw control characters, tabs included, are
                // reported where they stand.
                if (c == '\n') return failAt(startLine, startColumn, "unterminated string");
                return fail(p, "control character in string");
            }
            const char* escape = p;
            if (p + 1 >= end) return failAt(startLine, startColumn, "unterminated string");
            char e = p[1];
            p += 2;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t cp;
                    if (!parseHex4(p, cp)) return false;
                    p += 4;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail(escape, "invalid \\u surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (end - p < 2 || p[0] != '\\' || p[1] != 'u')
                            return fail(escape, "invalid \\u surrogate");
                        std::uint32_t low;
                        if (!parseHex4(p + 2, low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return fail(escape, "invalid \\u surrogate");
                        p += 6;
                        // Each half carries ten bits. For D83D DE00: 0x3D << 10 is 0xF400, the low
                        // half adds 0x200, and with 0x10000 the sum is 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default: {
                    std::string message = "bad escape '\\";
                    // The character is quoted in the message only if it is printable ASCII, which
                    // keeps control bytes and pieces of UTF-8 sequences out of it.
                    if (static_cast<unsigned char>(e) >= 0x20 && static_cast<unsigned char>(e) < 0x7F)
                        message += e;
                    message += '\'';
                    return fail(escape, std::move(message));
                }
            }
        }
    }

    bool enter(const char* at) {
        // Arrays and objects recurse, so this bounds the use of the call stack. The count goes
        // down only when a container closes; after a failure the parser is not used again.
        if (++depth > kMaxDepth) return fail(at, "nesting deeper than " + std::to_string(kMaxDepth));
        return true;
    }

    // Elements and members collect on these stacks while their container is open, so each
    // finished container gets one allocation of the right size instead of repeated growth.
    std::vector<Value> elementStack;
    std::vector<Member> memberStack;

    bool parseArray(Value& out) {
        if (!enter(p)) return false;
        ++p;
        // What lies above base belongs to this array. In [1,[2,3],4] the outer base is 0 and the
        // inner one 1: the inner array collects 2 and 3 above the 1, moves them out and cuts the
        // stack back to 1, and then the outer array pushes the finished inner one.
        const std::size_t base = elementStack.size();
        for (bool first = true;; first = false) {
            if (!skipSpace()) return false;
            // A bracket right after the opening one is an empty array. After a comma it is
            // accepted only when not strict, so "[1,]" has one element there. "[,]" fails in both,
            // as a comma starts no value.
            if (p < end && *p == ']' && (first || !strict)) break;
            Value element;
            if (!parseValue(element)) return false;
            elementStack.push_back(std::move(element));
            if (!skipSpace()) return false;
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            if (p < end && *p == ']') break;
            return fail(p, "expected ',' or ']' after array element");
        }
        ++p;
        --depth;
        Value array;
        array.array_ = new std::vector<Value>(std::make_move_iterator(elementStack.begin() + base),
                                              std::make_move_iterator(elementStack.end()));
        array.type_ = Type::Array;
        // Drops the emptied elements but keeps the stack's capacity for the next container.
        elementStack.resize(base);
        out = std::move(array);
        return true;
    }

    bool parseObject(Value& out) {
        if (!enter(p)) return false;
        ++p;
        const std::size_t base = memberStack.size();
        // Each open object has its own index, so a key may appear again in a nested object. It
        // starts with no entries and stays that way for small objects.
        KeyIndex::Set index(0, KeyIndex::Hash{&memberStack}, KeyIndex::Equal{&memberStack});
        for (bool first = true;; first = false) {
            if (!skipSpace()) return false;
            if (p < end && *p == '}' && (first || !strict)) break;
            if (p >= end) return fail(p, "unexpected end of input");
            if (*p != '"') return fail(p, "expected a string key or '}'");
            Member member;
            member.line = line;
            member.column = columnOf(p);
            if (!parseString(member.key)) return false;
            // Checked before the value is parsed, so the error names the second appearance of the
            // key and no work goes into its value.
            if (isDuplicate(base, index, member.key)) {
                error->message = "duplicate key \"" + member.key + "\"";
                error->line = member.line;
                error->column = member.column;
                return false;
            }
            if (!skipSpace()) return false;
            if (p >= end || *p != ':') return fail(p, "expected ':' after object key");
            ++p;
            if (!skipSpace()) return false;
            if (!parseValue(member.value)) return false;
            memberStack.push_back(std::move(member));
            const std::size_t count = memberStack.size() - base;
            if (count > kLinearKeyCheck) {
                // Filled in one go when the 17th member arrives, with all 17 positions; from then
                // on each new member adds just its own.
                if (index.empty())
                    for (std::size_t i = base; i < memberStack.size(); ++i) index.insert(i);
                else
                    index.insert(memberStack.size() - 1);
            }
            if (!skipSpace()) return false;
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            if (p < end && *p == '}') break;
            return fail(p, "expected ',' or '}' after object member");
        }
        ++p;
        --depth;
        Value object;
        // The keys are moved out of memberStack here, so index entries no longer match their text
        // and the index must not be searched after this.
        object.object_ = new std::vector<Member>(std::make_move_iterator(memberStack.begin() + base),
                                                 std::make_move_iterator(memberStack.end()));
        object.type_ = Type::Object;
        memberStack.resize(base);
        out = std::move(object);
        return true;
    }

    // Small objects are scanned; larger ones have their keys in `index` (absolute positions
    // in memberStack, which stay valid while nested containers grow the stack).
    bool isDuplicate(std::size_t base, const KeyIndex::Set& index, std::string_view key) const {
        if (memberStack.size() - base <= kLinearKeyCheck) {
            for (std::size_t i = base; i < memberStack.size(); ++i)
                if (memberStack[i].key == key) return true;
            return false;
        }
        // Reached with 17 or more members, by which time parseObject has put each of them in the
        // index.
        return index.find(key) != index.end();
    }
};

bool Parse(std::string_view text, Value& out, ParseError& error, Syntax syntax) {
    error = ParseError{};
    Parser parser;
    parser.strict = syntax == Syntax::Strict;
    parser.p = parser.lineStart = text.data();
    parser.end = text.data() + text.size();
    parser.error = &error;
    // A leading UTF-8 byte order mark is skipped under both syntaxes; left in, it would fail as
    // "expected a value".
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) parser.p += 3;
    // Parsed into a local and moved to out only at the very end, so a failed parse leaves the
    // caller's value untouched.
    Value result;
    if (!parser.skipSpace()) return false;
    if (!parser.parseValue(result)) return false;
    if (!parser.skipSpace()) return false;
    // The text holds exactly one value. Blanks after it, and comments when not strict, have been
    // skipped, so anything left is an error.
    if (parser.p != parser.end) return parser.fail(parser.p, "unexpected text after the document");
    out = std::move(result);
    return true;
}

bool ParseFile(const std::string& path, Value& out, ParseError& error) {
    std::string text, why;
    if (!InputFile::Read(path, InputFile::kAssetBytes, text, why)) {
        // Line and column 0 tell a file that could not be read from a syntax error, whose
        // positions start at 1.
        error = ParseError{"cannot read file: " + why, 0, 0};
        return false;
    }
    return Parse(text, out, error);
}

// ---------------------------------------------------------------------------------------
// Writer

namespace {

void writeString(std::string& out, std::string_view s) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    // Marks the first byte not yet copied. Bytes that need no escape are just passed over and then
    // appended together when something else comes up or the string ends.
    const char* run = s.data();
    const char* stop = s.data() + s.size();
    for (const char* c = run; c < stop; ++c) {
        unsigned char u = static_cast<unsigned char>(*c);
        if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') continue;
        if (u >= 0x80) {
            // Strings made in code are mended too, so the output is always valid UTF-8.
            bool valid = false;
            const std::size_t n = utf8::Next(std::string_view(c, static_cast<std::size_t>(stop - c)), 0, valid);
            if (!valid) {
                out.append(run, c);
                out += utf8::kReplacement;
                run = c + n;
            }
            // One less than n, because the loop adds the last step. A valid sequence stays part of
            // the pending run; an invalid one was replaced above and the run restarts after it.
            c += n - 1;
            continue;
        }
        out.append(run, c);
        run = c + 1;
        switch (u) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += kHex[u >> 4];
                out += kHex[u & 0xF];
        }
    }
    out.append(run, stop);
    out += '"';
}

// The shortest digits that read back to the same double, laid out as JavaScript writes numbers
// (and as the save and journal files always had them): plain decimals from 1e-4 up to 1e15,
// an exponent of at least two digits outside, and ".0" on whole numbers so they stay Floats.
void writeFloat(std::string& out, double d) {
    // JSON has no notation for infinities or NaN, so they are written as null and read back as
    // Null, not as Float.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[40];
    // Gives the shortest digits that read back exactly, always in exponent form, from which the
    // layouts below are built. 1234.5 comes as "1.2345e+03": digits become "12345", exponent 3 and
    // point 4.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(ptr - buf));  // [-]d[.ddd]e(+|-)xx
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    std::string digits(1, sci[0]);
    // With a single digit the e is at index 1 and there is no point to step over; otherwise the
    // fraction starts at index 2.
    if (e > 1) digits.append(sci.substr(2, e - 2));
    int exponent = 0;
    // Starts after the e and its sign, because from_chars does not accept a plus. The sign is
    // applied on the next line.
    std::from_chars(sci.data() + e + 2, sci.data() + sci.size(), exponent);
    if (sci[e + 1] == '-') exponent = -exponent;
    const int k = static_cast<int>(digits.size());
    const int point = exponent + 1;  // digits before the decimal point
    if (point > 0 && point <= 15) {
        // Whole numbers are padded with zeros: 1500 has digits "15" and point 4, giving "1500" and
        // then ".0". With more digits than point, the point goes inside them, as in 1234.5.
        if (k <= point) {
            out += digits;
            out.append(static_cast<std::size_t>(point - k), '0');
            out += ".0";
        } else {
            out.append(digits, 0, static_cast<std::size_t>(point));
            out += '.';
            out.append(digits, static_cast<std::size_t>(point));
        }
    } else if (point > -4 && point <= 0) {
        out += "0.";
        // 0.00025 has digits "25" and exponent -4, so point is -3 and three zeros go in front of
        // the digits.
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        // No ".0" is needed in this form, since the parser takes any number with an exponent as a
        // Float. 1e15 becomes "1e+15" and 0.00001 becomes "1e-05".
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "e-" : "e+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    }
}

struct Writer {
    std::string out;
    int indent;

    void newline(int depth) {
        // A negative indent means compact output on one line. With 0, line breaks are written but
        // no spaces.
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<std::size_t>(depth) * static_cast<std::size_t>(indent), ' ');
    }

    void write(const Value& v, int depth) {
        switch (v.type()) {
            case Type::Null: out += "null"; break;
            case Type::Bool: out += v.asBool() ? "true" : "false"; break;
            case Type::Int: {
                // The longest 64-bit integer, with its sign, takes 20 characters, so to_chars
                // cannot run out of room.
                char buf[24];
                auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v.asInt());
                out.append(buf, ptr);
                break;
            }
            case Type::Float: writeFloat(out, v.asDouble()); break;
            case Type::String: writeString(out, v.asString()); break;
            case Type::Array: {
                out += '[';
                bool first = true;
                for (const Value& element : v) {
                    if (!first) out += ',';
                    first = false;
                    newline(depth + 1);
                    write(element, depth + 1);
                }
                // The closing bracket gets its own line only if something was written, so an empty
                // array stays "[]". Objects below do the same.
                if (!first) newline(depth);
                out += ']';
                break;
            }
            case Type::Object: {
                out += '{';
                bool first = true;
                // Members go out in stored order, so a parsed document keeps the order of its
                // keys.
                for (const Member& m : v.members()) {
                    if (!first) out += ',';
                    first = false;
                    newline(depth + 1);
                    writeString(out, m.key);
                    out += indent < 0 ? ":" : ": ";
                    write(m.value, depth + 1);
                }
                if (!first) newline(depth);
                out += '}';
                break;
            }
        }
    }
};

}  // namespace

std::string Write(const Value& value, int indent) {
    Writer writer{std::string(), indent};
    writer.write(value, 0);
    return writer.out;
}

}  // namespace engine::json
