#include "Platform/WebPage/PageURL.h"

#include <curl/curl.h>

#include <cctype>

namespace webpage
{
namespace
{
// One parsed URL, freed with its handle.
class ParsedURL
{
public:
    ParsedURL() : m_Handle(curl_url()) {}
    ~ParsedURL() { curl_url_cleanup(m_Handle); }
    ParsedURL(const ParsedURL&) = delete;
    ParsedURL& operator=(const ParsedURL&) = delete;

    // A second call resolves the text against the URL already held.
    bool Set(const std::string& text)
    {
        return m_Handle != nullptr &&
               curl_url_set(m_Handle, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    }
    bool Get(CURLUPart part, std::string& out) const
    {
        char* text = nullptr;
        if (m_Handle == nullptr || curl_url_get(m_Handle, part, &text, 0) != CURLUE_OK || text == nullptr)
            return false;
        out = text;
        curl_free(text);
        return true;
    }
    void Clear(CURLUPart part) { curl_url_set(m_Handle, part, nullptr, 0); }

private:
    CURLU* m_Handle;
};

// The scheme written at the text's start ("scheme:" with a letter, then letters, digits, '+', '-'
// and '.'), in lower case; empty for none.
std::string WrittenScheme(const std::string& text)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::string();
    std::string scheme;
    for (size_t i = 0; i < colon; ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return std::string();
        scheme += char(std::tolower(c));
    }
    return scheme;
}

// libcurl's parser stops at no byte: a URL with line breaks or NULs is no URL here.
bool HasControlCharacters(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}
}  // namespace

bool ResolveURL(const std::string& base, const std::string& reference, std::string& resolved)
{
    if (reference.empty() || HasControlCharacters(reference) || HasControlCharacters(base))
        return false;
    ParsedURL url;
    const bool absolute = !WrittenScheme(reference).empty();
    if (!absolute && (base.empty() || !url.Set(base)))
        return false;
    if (url.Set(reference) && url.Get(CURLUPART_URL, resolved))
        return true;
    // An absolute URL without a host ("mailto:", "about:") is taken as written.
    if (!absolute)
        return false;
    resolved = reference;
    return true;
}

std::string URLScheme(const std::string& url)
{
    return HasControlCharacters(url) ? std::string() : WrittenScheme(url);
}

std::string RemoveURLCredentials(const std::string& url)
{
    ParsedURL parsed;
    if (HasControlCharacters(url) || !parsed.Set(url))
        return url;
    parsed.Clear(CURLUPART_USER);
    parsed.Clear(CURLUPART_PASSWORD);
    std::string cleaned;
    return parsed.Get(CURLUPART_URL, cleaned) ? cleaned : url;
}

std::string FormEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*')
            encoded += char(c);
        else if (c == ' ')
            encoded += '+';
        else
        {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}
}  // namespace webpage
