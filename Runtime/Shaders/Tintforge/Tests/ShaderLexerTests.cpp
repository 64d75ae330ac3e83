/*
 * Feeds short shader texts to the lexer and checks the codes, values and line numbers of the
 * tokens that come back, along with the errors it reports. Scan runs one whole text and turns each
 * token into plain strings, so a test can list what it expects as a table. The lexer keeps its
 * state outside these helpers, so each scan sets the error list, begins, reads to the end and then
 * undoes both. Later texts thus start from a fresh scan.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/Tintforge/ShaderLexer.h"
#include "ShaderGrammar.hpp"

namespace
{
struct Token
{
    int code;
    std::string text; // integer value, float value or string, as text
    int line;
};

// Stops at code 0, which comes at the end of the text and also after an error; the tokens read
// until then are kept. Numbers are shown by std::to_string with six decimals, so 2 becomes
// "2.000000".
std::vector<Token> Scan(const std::string& text, ShaderErrorList& errors)
{
    Tintforge::SetParseErrorList(&errors);
    Tintforge::BeginScan(text.data(), text.size());
    std::vector<Token> tokens;
    for (;;)
    {
        Tintforge::TokenValue value;
        value.pointer = nullptr;
        const int code = Tintforge::NextToken(value);
        if (code == 0)
            break;
        std::string shown;
        switch (code)
        {
        case NUMBER: shown = std::to_string(value.number); break;
        case STRING:
        case PROPERTYREF:
        case IDENTIFIER:
            // Copied before the lexer's string is freed; the token must not hold on to it.
            shown = value.string;
            Tintforge::FreeTokenString(value.string);
            break;
        case CULLMODE: case BLENDFACTOR: case BLENDOPERATION: case COMPAREFUNCTION: case STENCILOPERATION:
        case FOGMODE: case TEXGENMODE: case TEXTUREDIMENSION: case COMBINERSOURCE: case COLORMATERIALMODE:
        case CHANNEL: case COLORMASKBITS: shown = std::to_string(value.integer); break;
        default: break;
        }
        tokens.push_back({code, shown, Tintforge::GetLexerLine()});
    }
    Tintforge::EndScan();
    Tintforge::SetParseErrorList(nullptr);
    return tokens;
}

// For texts whose errors don't matter to the test: they are collected and dropped.
std::vector<Token> Scan(const std::string& text)
{
    ShaderErrorList errors;
    return Scan(text, errors);
}

void ExpectTokens(const std::string& text, const std::vector<std::pair<int, std::string>>& expected)
{
    const std::vector<Token> tokens = Scan(text);
    // Has to be an ASSERT, since the loop below indexes both lists by the same number.
    ASSERT_EQ(tokens.size(), expected.size()) << text;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        EXPECT_EQ(tokens[i].code, expected[i].first) << text << " token " << i;
        EXPECT_EQ(tokens[i].text, expected[i].second) << text << " token " << i;
    }
}
}

TEST(ShaderLexer, KeywordsIgnoreCaseAndStartConditionsChooseTheWords)
{
    ExpectTokens("zwrite OFF", {{ZWRITE, ""}, {OFF, ""}});
    ExpectTokens("ZWrite Off", {{ZWRITE, ""}, {OFF, ""}});
    // One word, two tokens: after Mode inside the braces Off is a fog mode, and after the closing
    // brace it is the plain keyword again.
    ExpectTokens("Fog { Mode Off } Off", {{FOG, ""}, {'{', ""}, {MODE, ""}, {FOGMODE, "0"}, {'}', ""}, {OFF, ""}});
    // Inside the stencil block Pass and Zero have codes of their own, and Zero has the value 1;
    // outside it the same word is blend factor 0.
    ExpectTokens("Stencil { Pass Zero } Pass Zero",
                 {{STENCIL, ""}, {'{', ""}, {STENCILPASS, ""}, {STENCILOPERATION, "1"}, {'}', ""}, {PASS, ""},
                  {BLENDFACTOR, "0"}});
    ExpectTokens("SetTexture [_T] { combine One - texture }",
                 {{SETTEXTURE, ""}, {PROPERTYREF, "_T"}, {'{', ""}, {COMBINE, ""}, {COMBINERONE, ""}, {'-', ""},
                  {COMBINERSOURCE, "1"}, {'}', ""}});
    // The constant-colour factors share the values of simpler ones: OneMinusConstantAlpha gives 0,
    // just as Zero does above.
    ExpectTokens("ConstantColor OneMinusConstantAlpha", {{BLENDFACTOR, "1"}, {BLENDFACTOR, "0"}});
    // The two words with exactly one blank between them make a single token. With two blanks they
    // fall apart, and alpha is left as an identifier.
    ExpectTokens("SetTexture previous alpha", {{SETTEXTURE, ""}, {COMBINERSOURCE, "4"}});
    ExpectTokens("SetTexture previous  alpha", {{SETTEXTURE, ""}, {COMBINERSOURCE, "0"}, {IDENTIFIER, "alpha"}});
    // Each letter is a bit, in any order and case. RGB is 14, so alpha is worth 1; Bar is 11,
    // which adds alpha's 1 and lacks green's 4.
    ExpectTokens("ColorMask RGB", {{COLORMASK, ""}, {COLORMASKBITS, "14"}});
    ExpectTokens("ColorMask 0", {{COLORMASK, ""}, {COLORMASKBITS, "0"}});
    ExpectTokens("ColorMask [_M] Bar", {{COLORMASK, ""}, {PROPERTYREF, "_M"}, {COLORMASKBITS, "11"}});
    // The longest match wins: a word that only begins like a mask is an identifier as a whole.
    ExpectTokens("ColorMask rgb0x", {{COLORMASK, ""}, {IDENTIFIER, "rgb0x"}});
    ExpectTokens("Bind Color Bind Texcoord0", {{BIND, ""}, {CHANNEL, "2"}, {BIND, ""}, {CHANNEL, "5"}});
    ExpectTokens("Bind Texcoord8", {{BIND, ""}, {IDENTIFIER, "Texcoord8"}});
    ExpectTokens("ZTest [_Z] Less", {{ZTEST, ""}, {PROPERTYREF, "_Z"}, {COMPAREFUNCTION, "2"}});
    ExpectTokens("ZTests 2D 2 D", {{IDENTIFIER, "ZTests"}, {TEXTUREDIMENSION, "2"}, {NUMBER, "2.000000"},
                                   {IDENTIFIER, "D"}});
}

TEST(ShaderLexer, NumbersReferencesStringsAndSingleCharacters)
{
    // A minus sign belongs to the number while a plus is a token by itself, and there is no
    // exponent form: 1e3 is the number 1 followed by the word e3.
    ExpectTokens("-.5 7. 1e3 +1", {{NUMBER, "-0.500000"}, {NUMBER, "7.000000"}, {NUMBER, "1.000000"},
                                   {IDENTIFIER, "e3"}, {'+', ""}, {NUMBER, "1.000000"}});
    // A blank right after the bracket makes it a plain character and not the start of a reference.
    ExpectTokens("[_Color] [Enum(A, B)] [ x]", {{PROPERTYREF, "_Color"}, {PROPERTYREF, "Enum(A, B)"}, {'[', ""},
                                                {IDENTIFIER, "x"}, {']', ""}});
    ExpectTokens("#linex", {{IDENTIFIER, "#linex"}});
    const std::vector<Token> tokens = Scan("\"a\nb\nc\" X");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].text, "a\nb\nc");
    // The two line breaks inside the string count, although they are part of its text.
    EXPECT_EQ(tokens[1].line, 3);
}

TEST(ShaderLexer, LinesCommentsAndDirectives)
{
    struct Case
    {
        std::string text;
        int lineOfX;
    };
    const Case cases[] = {
        {"a\r\n\r\rX", 4},          {"a\n\r\nX", 3},
        {"/* a /* b */ c */ X", 1}, {"/* \n */ X", 2},
        // A lone CR in a comment is a line break and the character after it is read as it is.
        {"/* \r*/ X", 2},            {"/* \r\n */ X", 2},
        {"/* \r\r */ X", 3},         {"/* \r/* */ */ X", 2},
        {"a\n\n#LINE 40\nX", 40},    {"#line 4 2\nX", 42},
        {"#line 99999999999999999999\nX", 2147483647},
        // Lines after the largest line number stay at it: breaks, comments and strings alike.
        {"#line 99999999999999999999\n\r\n/*\r\n*/\"\n\" X", 2147483647},
    };
    for (const Case& c : cases)
    {
        const std::vector<Token> tokens = Scan(c.text);
        ASSERT_FALSE(tokens.empty()) << c.text;
        EXPECT_EQ(tokens.back().text, "X") << c.text;
        // X is the last token of each row; some rows have an a before it.
        EXPECT_EQ(tokens.back().line, c.lineOfX) << c.text;
    }
    ShaderErrorList errors;
    const std::vector<Token> onlyD = Scan("/* a /* b */ c */ d", errors);
    ASSERT_EQ(onlyD.size(), 1u);
    EXPECT_EQ(onlyD[0].text, "d");
}

TEST(ShaderLexer, ErrorsEndTheStreamWithParseErrors)
{
    struct Case
    {
        std::string text;
        std::string message;
        bool warning;
        // Counts the tokens of the whole scan. In the error rows that is the a before the error;
        // in the warning row it is the b after it, as a warning doesn't end the stream.
        size_t tokensBefore;
    };
    const Case cases[] = {
        {"a /* never closed", "Parse error: Block comment not closed (EOF in comment)", false, 1},
        // The text ends right after a CR: nothing is read past its end.
        {"a /*\r", "Parse error: Block comment not closed (EOF in comment)", false, 1},
        {"a /* *\r", "Parse error: Block comment not closed (EOF in comment)", false, 1},
        {"a #error\nb", "Parse error: #error not terminated", false, 1},
        {"a #LINE 12", "Parse error: EOF in #LINE directive", false, 1},
        {"\n\n\n\n\n\n#warning Check this\nb", "Check this", true, 1},
    };
    for (const Case& c : cases)
    {
        ShaderErrorList errors;
        const std::vector<Token> tokens = Scan(c.text, errors);
        EXPECT_EQ(tokens.size(), c.tokensBefore) << c.text;
        ASSERT_EQ(errors.Size(), 1u) << c.text;
        EXPECT_EQ(errors.GetEntries().begin()->message, c.message);
        EXPECT_EQ(errors.GetEntries().begin()->warning, c.warning);
    }
    ShaderErrorList errors;
    Scan("\n\n\n\n\n\n#warning Check this\nb", errors);
    EXPECT_EQ(errors.GetEntries().begin()->line, 7);
    // The length is given because the constructor would otherwise stop at the NUL. The lexer stops
    // there as well, so b is not read.
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(Scan(withNul).size(), 1u);
}
