#pragma once
// The tokens of the shading-language subset.

#include <string>

namespace msl
{
enum class TokenKind
{
    End,
    Identifier,
    IntNumber,
    FloatNumber,
    Punct,        // operators and separators; text holds them
    AttributeOpen,  // [[
    AttributeClose, // ]]
    Include,      // a whole "#include <...>" line; text holds the header name
};

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string text;
    int line = 1;
    int column = 1;

    bool Is(TokenKind k, const char* t) const { return kind == k && text == t; }
    bool IsPunct(const char* t) const { return Is(TokenKind::Punct, t); }
    bool IsWord(const char* t) const { return Is(TokenKind::Identifier, t); }
};
}  // namespace msl
