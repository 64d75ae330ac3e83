/*
 * Turns program source into a flat list of tokens, each stamped with the line and column where it
 * begins, and ends the list with an End token. Tokenize empties the caller's list and runs a
 * short-lived Lexer over the text. Run looks at one or two characters to choose a reader, and that
 * reader consumes its whole token before control returns to the loop. The first error stops the
 * run: Fail fills the diagnostic and the false result passes straight up.
 */
#include "Platform/Metal/Language/Lexer.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace msl
{
namespace
{
// Longest first, so that "<<=" wins over "<<" and "<".
const char* const kPunctuators[] = {"<<=", ">>=", "::", "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=",
                                    "&&", "||", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "{", "}",
                                    "(", ")", "[", "]", ";", ",", ".", ":", "?", "<", ">", "=", "+", "-",
                                    "*", "/", "%", "!", "~", "&", "|", "^"};

// Holds references to the caller's source, token list and diagnostic, so all three must outlive
// it.
class Lexer
{
public:
    Lexer(const std::string& source, std::vector<Token>& tokens, Diagnostic& error)
        : m_Source(source), m_Tokens(tokens), m_Error(error)
    {
    }

    bool Run()
    {
        // True until a token is read on the current line. Blanks and comments leave it set, so an
        // indented '#' still counts as first on its line.
        bool lineStart = true;
        while (m_Pos < m_Source.size())
        {
            const char c = m_Source[m_Pos];
            if (c == '\n')
            {
                Advance();
                lineStart = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c)))
            {
                Advance();
                continue;
            }
            if (c == '/' && Peek(1) == '/')
            {
                while (m_Pos < m_Source.size() && m_Source[m_Pos] != '\n')
                    Advance();
                continue;
            }
            if (c == '/' && Peek(1) == '*')
            {
                if (!SkipBlockComment())
                    return false;
                continue;
            }
            if (c == '#')
            {
                if (!lineStart)
                    return Fail("stray '#' in program");
                if (!Directive())
                    return false;
                continue;
            }
            lineStart = false;
            // The order matters: a digit can't begin a word, and ".5" must reach Number before
            // Punctuator would take the dot alone, while the dot in "v.x" falls through to
            // Punctuator.
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
                Word();
            else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))))
            {
                if (!Number())
                    return false;
            }
            else if (!Punctuator())
                return false;
        }
        Token end;
        end.kind = TokenKind::End;
        end.line = m_Line;
        end.column = m_Column;
        m_Tokens.push_back(end);
        return true;
    }

private:
    char Peek(size_t ahead) const
    {
        // Past the end this gives '\0', which matches no character test here, so callers can look
        // ahead without checking bounds.
        return m_Pos + ahead < m_Source.size() ? m_Source[m_Pos + ahead] : '\0';
    }

    // The one place that moves m_Pos, so line and column stay in step with it. Needs m_Pos to be
    // inside the source.
    void Advance()
    {
        if (m_Source[m_Pos] == '\n')
        {
            ++m_Line;
            m_Column = 1;
        }
        else
            ++m_Column;
        ++m_Pos;
    }

    // Reports the current position, not the token's start: for "12ab" at column 1 the error is at
    // column 3.
    bool Fail(const std::string& message)
    {
        m_Error.line = m_Line;
        m_Error.column = m_Column;
        m_Error.message = message;
        return false;
    }

    Token Start(TokenKind kind) const
    {
        Token token;
        token.kind = kind;
        token.line = m_Line;
        token.column = m_Column;
        return token;
    }

    bool SkipBlockComment()
    {
        const int line = m_Line;
        const int column = m_Column;
        Advance();
        Advance();
        while (m_Pos < m_Source.size())
        {
            if (m_Source[m_Pos] == '*' && Peek(1) == '/')
            {
                Advance();
                Advance();
                return true;
            }
            Advance();
        }
        // The scan has reached the end of the source, so go back to the opening of the comment for
        // the error position.
        m_Line = line;
        m_Column = column;
        return Fail("unterminated /* comment");
    }

    // Only "#include <header>" is part of the subset.
    bool Directive()
    {
        Token token = Start(TokenKind::Include);
        size_t end = m_Source.find('\n', m_Pos);
        if (end == std::string::npos)
            end = m_Source.size();
        std::string line = m_Source.substr(m_Pos, end - m_Pos);
        const size_t open = line.find('<');
        const size_t close = line.find('>');
        const bool include = line.compare(0, 8, "#include") == 0 && open != std::string::npos &&
                             close != std::string::npos && open < close;
        if (!include)
            return Fail("preprocessor directive is not supported: " + line.substr(0, line.find_first_of(" \t")));
        // For "#include <metal_stdlib>", open is 9 and close is 22, so 12 characters from index 10
        // give "metal_stdlib".
        token.text = line.substr(open + 1, close - open - 1);
        // Stops before the newline, which Run then consumes to count the line.
        while (m_Pos < end)
            Advance();
        m_Tokens.push_back(token);
        return true;
    }

    // Keywords get no kind of their own here; they come out as Identifier too.
    void Word()
    {
        Token token = Start(TokenKind::Identifier);
        while (m_Pos < m_Source.size() &&
               (std::isalnum(static_cast<unsigned char>(m_Source[m_Pos])) || m_Source[m_Pos] == '_'))
        {
            token.text += m_Source[m_Pos];
            Advance();
        }
        m_Tokens.push_back(token);
    }

    // Decimal numbers, with a fraction, an exponent and an f or h suffix for
    // floats and u for unsigned integers. The suffix stays in the text.
    bool Number()
    {
        Token token = Start(TokenKind::IntNumber);
        auto digits = [&] {
            while (m_Pos < m_Source.size() && std::isdigit(static_cast<unsigned char>(m_Source[m_Pos])))
            {
                token.text += m_Source[m_Pos];
                Advance();
            }
        };
        // Reads nothing for ".5", whose text then starts with the dot.
        digits();
        if (m_Pos < m_Source.size() && m_Source[m_Pos] == '.')
        {
            token.kind = TokenKind::FloatNumber;
            token.text += '.';
            Advance();
            digits();
        }
        if (m_Pos < m_Source.size() && (m_Source[m_Pos] == 'e' || m_Source[m_Pos] == 'E'))
        {
            token.kind = TokenKind::FloatNumber;
            token.text += 'e';
            Advance();
            if (m_Pos < m_Source.size() && (m_Source[m_Pos] == '+' || m_Source[m_Pos] == '-'))
            {
                token.text += m_Source[m_Pos];
                Advance();
            }
            if (!std::isdigit(static_cast<unsigned char>(Peek(0))))
                return Fail("exponent has no digits");
            digits();
        }
        // "2f" becomes a FloatNumber and "2u" stays an IntNumber. In "1.0u" the u is not taken, so
        // the check below rejects it.
        const char suffix = Peek(0);
        if (suffix == 'f' || suffix == 'F' || suffix == 'h' || suffix == 'H')
        {
            token.kind = TokenKind::FloatNumber;
            token.text += static_cast<char>(std::tolower(static_cast<unsigned char>(suffix)));
            Advance();
        }
        else if ((suffix == 'u' || suffix == 'U') && token.kind == TokenKind::IntNumber)
        {
            token.text += 'u';
            Advance();
        }
        // Keeps "0x10" from splitting into the number 0 and the word x10.
        if (std::isalnum(static_cast<unsigned char>(Peek(0))) || Peek(0) == '_')
            return Fail("invalid suffix on number");
        m_Tokens.push_back(token);
        return true;
    }

    bool Punctuator()
    {
        // Matched on adjacency alone, before the table, which would yield two single brackets.
        if (m_Source.compare(m_Pos, 2, "[[") == 0 || m_Source.compare(m_Pos, 2, "]]") == 0)
        {
            Token token = Start(m_Source[m_Pos] == '[' ? TokenKind::AttributeOpen : TokenKind::AttributeClose);
            token.text = m_Source.substr(m_Pos, 2);
            Advance();
            Advance();
            m_Tokens.push_back(token);
            return true;
        }
        for (const char* punct : kPunctuators)
        {
            const size_t length = std::strlen(punct);
            if (m_Source.compare(m_Pos, length, punct) != 0)
                continue;
            Token token = Start(TokenKind::Punct);
            token.text = punct;
            for (size_t i = 0; i < length; ++i)
                Advance();
            m_Tokens.push_back(token);
            return true;
        }
        // Unsigned, so that a byte such as 0xC3 is a valid argument for isprint and prints as two
        // hex digits.
        const unsigned char c = static_cast<unsigned char>(m_Source[m_Pos]);
        char buffer[48];
        if (std::isprint(c))
            std::snprintf(buffer, sizeof(buffer), "unexpected character '%c'", c);
        else
            std::snprintf(buffer, sizeof(buffer), "unexpected character 0x%02X", c);
        return Fail(buffer);
    }

    const std::string& m_Source;
    std::vector<Token>& m_Tokens;
    Diagnostic& m_Error;
    size_t m_Pos = 0;
    int m_Line = 1;
    // Counts bytes from 1, so a tab is one column and a multi-byte character several.
    int m_Column = 1;
};
}  // namespace

bool Tokenize(const std::string& source, std::vector<Token>& tokens, Diagnostic& error)
{
    // After a failure the list keeps the tokens read before the error, without an End.
    tokens.clear();
    return Lexer(source, tokens, error).Run();
}
}  // namespace msl
