#pragma once
// A parsed JSON value of a scene description, with the line it starts on so
// that every error can point at its place in the description. Object members
// keep their written order.

#include <cstdint>
#include <string>
#include <vector>

struct SceneMember;

struct SceneValue
{
    enum Kind
    {
        kNull,
        kBool,
        kInteger,  // integer
        kUnsigned, // unsignedInteger: above the int64 range
        kFloat,    // number
        kString,   // text
        kArray,    // items
        kObject,   // members
        // Made by the compiler for the links it fills in itself: integer is
        // the index of the object linked to. The parser never makes it.
        kObjectLink,
    };

    Kind kind = kNull;
    int line = 0;
    bool boolean = false;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double number = 0.0;
    std::string text;
    std::vector<SceneValue> items;
    std::vector<SceneMember> members;

    // The member's value, or null (also when this is not an object).
    const SceneValue* Find(const std::string& key) const;
    bool IsNumber() const { return kind == kInteger || kind == kUnsigned || kind == kFloat; }
    // The number as a double (0 for other kinds).
    double AsDouble() const;
    // "a number", "a string", ...: for messages.
    const char* KindName() const;
};

struct SceneMember
{
    std::string key;
    SceneValue value;
};

// Values the compiler makes itself, standing at the given line of the description.
SceneValue MakeSceneInteger(int64_t number, int line);
SceneValue MakeSceneString(const std::string& text, int line);
SceneValue MakeSceneNumber(double number, int line);
SceneValue MakeSceneList(int line);
SceneValue MakeSceneRecord(int line);
// Bytes as a string of hexadecimal digits, the form GetSceneBytes reads back.
SceneValue MakeSceneHexBytes(const std::vector<uint8_t>& bytes, int line);

// Parses JSON text. On failure returns false with "source:line: message".
// A key given twice in one object, and nesting deeper than 200 levels, are errors.
bool ParseSceneValue(const std::string& text, const std::string& sourceName, SceneValue& root, std::string& error);

// Replaces every {"textFile": path} by the text of that file as a string; a
// relative path is taken from baseFolder. False with "source:line: message".
bool ResolveSceneTextFiles(SceneValue& root, const std::string& sourceName, const std::string& baseFolder,
                           std::string& error);

// Bytes written as a list of numbers 0 to 255, a string of hexadecimal digits
// ("00ff10"), {"text": "..."} for the bytes of a text, or {"float32": [...]} / {"uint16": [...]}
// for numbers packed little-endian (vertex and index data). False with a message otherwise.
bool GetSceneBytes(const SceneValue& value, std::vector<uint8_t>& bytes, std::string& message);
