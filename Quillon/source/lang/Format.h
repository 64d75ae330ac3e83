#pragma once
// A message with numbered placeholders "{0}".."{9}" and up to ten argument
// values. "{N,options}" selects the number notation; a backslash makes the next
// character literal. Rendering throws lang::FormatException on a bad placeholder.

#include <cstddef>
#include <cstdint>
#include <string>

namespace lang {

class Format
{
public:
    struct Arg
    {
        enum Kind { Empty = 0, Number = 1, Text = 2 };

        Arg() : number(0), kind(Empty) {}
        Arg(double value) : number(value), kind(Number) {}
        Arg(const std::string& value) : number(0), text(value), kind(Text) {}
        Arg(const char* value) : number(0), text(value ? value : ""), kind(Text) {}

        double number;
        std::string text;
        int32_t kind;
    };

    static const int MaxArgs = 10;

    explicit Format(const std::string& text);
    Format(const std::string& text, const Arg& a0);
    Format(const std::string& text, const Arg& a0, const Arg& a1);
    Format(const std::string& text, const Arg& a0, const Arg& a1, const Arg& a2);
    Format(const std::string& text, const Arg& a0, const Arg& a1, const Arg& a2, const Arg& a3);

    // Renders into the buffer and returns the size the complete rendering needs,
    // terminator included. A too-small buffer holds a terminated prefix.
    int32_t format(char* buffer, int32_t size) const;
    // The whole rendering.
    std::string format() const;

    const std::string& getText() const { return m_text; }
    int32_t getArgCount() const { return m_argCount; }
    const Arg& getArg(int index) const { return m_args[index]; }

private:
    int32_t renderPlaceholder(size_t brace, size_t& closing, char* out, int32_t room) const;

    std::string m_text;
    int32_t m_argCount;
    Arg m_args[MaxArgs];
};

}
