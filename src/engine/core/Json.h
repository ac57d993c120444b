#pragma once
// JSON documents for the hand-written asset files (scenes, prefabs, settings, bindings).
// The parser keeps the line and column of every value and key, so a loader can say exactly
// where a bad field is, and it accepts what people type by hand: // and /* */ comments and
// trailing commas. Writing produces standard JSON that reads back to an equal document.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::json {

enum class Type : std::uint8_t { Null, Bool, Int, Float, String, Array, Object };

const char* TypeName(Type type);  // "null", "bool", "int", "float", "string", "array", "object"

struct Member;

// One JSON value. Scalars live inline; strings, arrays and objects sit behind one owned
// pointer, so a Value stays three words and large documents stay cheap to move around.
//
// Accessors never fail: asking a value for the wrong kind gives a neutral answer (false, 0,
// an empty string, no elements, nullptr from find). Loaders check the type first and report
// the mistake with line() and column().
class Value {
public:
    Value() noexcept : bool_(false) {}
    Value(std::nullptr_t) noexcept : Value() {}
    Value(bool b) noexcept : type_(Type::Bool), bool_(b) {}
    // Any integer type; unsigned values beyond the int64 range can only be a Float.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T i) noexcept {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (i > static_cast<std::uint64_t>(INT64_MAX)) {
                type_ = Type::Float;
                float_ = static_cast<double>(i);
                return;
            }
        }
        type_ = Type::Int;
        int_ = static_cast<std::int64_t>(i);
    }
    Value(double d) noexcept : type_(Type::Float), float_(d) {}
    Value(std::string s);
    Value(std::string_view s) : Value(std::string(s)) {}
    Value(const char* s) : Value(std::string(s)) {}

    static Value Array();
    static Value Object();

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type type() const { return type_; }
    // Where the value starts in its source text, counted from 1 (column in bytes); 0 for
    // values built in code.
    int line() const { return line_; }
    int column() const { return column_; }

    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Float; }
    bool isInt() const { return type_ == Type::Int; }
    bool isFloat() const { return type_ == Type::Float; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool asBool() const { return type_ == Type::Bool && bool_; }
    std::int64_t asInt() const { return type_ == Type::Int ? int_ : 0; }
    double asDouble() const;  // Int or Float
    const std::string& asString() const;

    // Arrays: elements; objects: members; anything else: 0.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // Array elements. Out of range (or not an array) gives a shared null value.
    const Value& operator[](std::size_t index) const;
    const Value* begin() const;
    const Value* end() const;

    // Object members in the order they were written.
    const std::vector<Member>& members() const;
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    const Member* findMember(std::string_view key) const;

    // Builders. push_back turns a null value into an array first and set turns a null value
    // into an object first; on other kinds they do nothing.
    Value& push_back(Value v);
    Value& set(std::string_view key, Value v);  // replaces in place or appends

    void setPosition(int line, int column) {
        line_ = line;
        column_ = column;
    }

    // Deep equality of kind and content; positions are ignored, Int 1 and Float 1.0 differ.
    friend bool operator==(const Value& a, const Value& b);

private:
    friend struct Parser;
    void take(Value& other) noexcept;
    void destroy() noexcept;

    std::int32_t line_ = 0;
    std::int32_t column_ = 0;
    Type type_ = Type::Null;
    union {
        bool bool_;
        std::int64_t int_;
        double float_;
        std::string* string_;
        std::vector<Value>* array_;
        std::vector<Member>* object_;
    };
};

struct Member {
    std::string key;
    int line = 0;  // position of the key
    int column = 0;
    Value value;

    friend bool operator==(const Member& a, const Member& b) {
        return a.key == b.key && a.value == b.value;
    }
};

struct ParseError {
    std::string message;
    int line = 0;
    int column = 0;
};

// Nesting of arrays and objects deeper than this is refused, so hostile input cannot run
// the parser (or the destructor) out of stack.
inline constexpr int kMaxDepth = 256;

// Standard JSON plus comments and trailing commas. Numbers without fraction or exponent that
// fit in 64 bits are Int, all others Float. UTF-8 inside strings is kept as it stands and
// bytes that are not UTF-8 become U+FFFD, so every string read is valid UTF-8; \u escapes
// become UTF-8 and must pair surrogates properly. A leading UTF-8 byte order mark is skipped.
// On failure `out` is left untouched and `error` names the first problem and where it is.
// Strict takes standard JSON only (no comments, no trailing commas, strings that are UTF-8),
// for files the game writes itself: anything else there is damage, not a person's typing.
enum class Syntax : std::uint8_t { Lenient, Strict };
bool Parse(std::string_view text, Value& out, ParseError& error, Syntax syntax = Syntax::Lenient);

// Reads and parses a whole file of at most InputFile::kAssetBytes; a file that cannot be read
// gives "cannot read file: <why>" at line 0.
bool ParseFile(const std::string& path, Value& out, ParseError& error);

// Compact when indent < 0, else one element or member per line indented by `indent` spaces.
// Floats are written in their shortest form that reads back to the same double, always with
// a '.' or an exponent; NaN and infinities have no JSON form and are written as null. Bytes
// of a string that are not UTF-8 are written as U+FFFD, so the output is always valid JSON.
std::string Write(const Value& value, int indent = -1);

}  // namespace engine::json
