#pragma once
// A JSON text read into a small tree, strictly: the text must be UTF-8 (a leading byte-order mark
// is skipped), object members are unique, nesting stops at kMaxJsonDepth, and a number must fit a
// double. Any fault ends the read with its place in the text; nothing of a faulty text is kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace managed {

// Objects and arrays inside one another, the outermost counting as 1.
constexpr int kMaxJsonDepth = 32;

struct JsonMember;

struct JsonValue {
    enum Kind : uint8_t { kNull, kBool, kNumber, kString, kArray, kObject };

    Kind kind = kNull;
    bool boolean = false;
    // The number as written had no fraction and no exponent.
    bool integral = false;
    double number = 0.0;
    std::u16string text;
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in the written order
    int line = 0;
    int column = 0;

    const JsonValue* Find(std::u16string_view name) const;
    // "a string", "an object", ...: for messages.
    const char* KindName() const;
};

struct JsonMember {
    std::u16string name;
    JsonValue value;
};

// Where and why a text could not be read; line and column count from 1, columns in bytes.
struct JsonError {
    int line = 0;
    int column = 0;
    std::string message;
    // "line 3, column 7: unterminated string".
    std::string ToString() const;
};

// False with the error when the text is not one well-formed JSON value.
bool ParseJson(std::string_view text, JsonValue& value, JsonError& error);

}  // namespace managed
