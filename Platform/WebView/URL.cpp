/*
 * Checks and builds URL texts character by character, without splitting them into parts.
 * FromString accepts or refuses a text unchanged, FileURL escapes a path, and both end in the
 * private constructor, which reads the scheme once through SchemeOf.
 */
#include "Platform/WebView/URL.h"

#include <cctype>

namespace webview
{
namespace
{
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The character must have passed IsHex; for others the result means nothing.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// Characters a URL holds as they are (reserved and unreserved, and '%' of an escape).
bool IsURLCharacter(unsigned char c)
{
    if (std::isalnum(c))
        return true;
    static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(static_cast<char>(c)) != std::string::npos;
}
}  // namespace

std::string SchemeOf(const std::string& text)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::string();
    std::string scheme;
    for (size_t i = 0; i < colon; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A colon further on does not make a scheme: in "page.html?x=a:b" the '?' comes before it,
        // so the result is empty.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return std::string();
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

std::string PercentDecode(const std::string& text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]))
        {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
            continue;
        }
        decoded += text[i];
    }
    return decoded;
}

URL::URL(const std::string& text) : m_Text(text), m_Scheme(SchemeOf(text)) {}

std::optional<URL> URL::FromString(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!IsURLCharacter(c))
            return std::nullopt;
        // Both digits must lie inside the text: "%4" at the end is refused.
        if (c == '%' && (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])))
            return std::nullopt;
    }
    return URL(text);
}

URL URL::FileURL(const std::string& absolutePath)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string text = "file://";
    for (const char ch : absolutePath)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        // These three may stand in a URL but would change the path's meaning: '#' would start a
        // fragment and '?' a query.
        if (IsURLCharacter(c) && c != '%' && c != '?' && c != '#')
        {
            text += ch;
            continue;
        }
        // High half first: a space, 0x20, gives "%20".
        text += '%';
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return URL(text);
}
}  // namespace webview
