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
    if (!base.empty() && !url.Set(base))
        return false;
    return url.Set(reference) && url.Get(CURLUPART_URL, resolved);
}

std::string URLScheme(const std::string& url)
{
    ParsedURL parsed;
    std::string scheme;
    if (HasControlCharacters(url) || !parsed.Set(url) || !parsed.Get(CURLUPART_SCHEME, scheme))
        return std::string();
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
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
