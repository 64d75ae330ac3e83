/*
 * Takes URLs apart and builds new ones by plain text work, with no network access. SchemeOf is the
 * base of the rest: OriginOf needs it to find the host, and ResolveURL uses it to tell an absolute
 * address from a relative one. FormURL resolves a form's action through ResolveURL and then adds
 * the escaped fields as a query.
 */
#include "Platform/WebPage/URLText.h"

#include <algorithm>
#include <cctype>

namespace webpage
{
std::string SchemeOf(const std::string& url)
{
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0])))
        return std::string();
    // Any character a scheme cannot hold ends the search, so the colon in "next.html?t=a:b" is not
    // taken for the end of a scheme.
    for (size_t i = 1; i < url.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == ':')
        {
            std::string scheme = url.substr(0, i);
            for (char& letter : scheme)
                letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
            return scheme;
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return std::string();
    }
    return std::string();
}

std::string OriginOf(const std::string& url)
{
    const std::string scheme = SchemeOf(url);
    // The scheme was found by its colon, so the position is always inside the URL. Addresses such
    // as "about:blank" have no "://" and so no origin.
    if (scheme.empty() || url.compare(scheme.size(), 3, "://") != 0)
        return std::string();
    const size_t hostStart = scheme.size() + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos)
        hostEnd = url.size();
    std::string host = url.substr(hostStart, hostEnd - hostStart);
    // A user name and password never make a page of another origin.
    const size_t at = host.rfind('@');
    if (at != std::string::npos)
        host = host.substr(at + 1);
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme + "://" + host;
}

std::string ResolveURL(const std::string& base, const std::string& address)
{
    if (!SchemeOf(address).empty())
        return address;
    // An address that starts with "//" brings its own host and takes only the scheme from the
    // base. This must be tested before the single '/'.
    if (address.compare(0, 2, "//") == 0)
        return SchemeOf(base) + ":" + address;
    if (!address.empty() && address[0] == '/')
        return OriginOf(base) + address;
    const size_t query = base.find_first_of("?#");
    const std::string path = base.substr(0, query);
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? path + "/" : path.substr(0, slash + 1)) + address;
}

namespace
{
// Application/x-www-form-urlencoded escaping of one name or value.
std::string FormEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text)
    {
        // Without the cast, bytes from 0x80 up could be negative and index outside kHex. An '&',
        // 0x26, becomes "%26".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            byte == '-' || byte == '_' || byte == '.' || byte == '*')
            encoded += c;
        else if (byte == ' ')
            encoded += '+';
        else
            encoded.append(1, '%').append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
    }
    return encoded;
}
}  // namespace

std::string FormURL(const std::string& documentURL, const std::string& action,
                    const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string url = ResolveURL(documentURL, action);
    // A query added behind a '#' would belong to the fragment. Without a '#', find gives npos and
    // min keeps the whole length.
    url.resize(std::min(url.find('#'), url.size()));
    for (size_t i = 0; i < fields.size(); ++i)
    {
        // The first field opens the query, or joins one the action already has; the others follow
        // with '&'.
        url += i == 0 ? (url.find('?') == std::string::npos ? '?' : '&') : '&';
        url.append(FormEncode(fields[i].first)).append(1, '=').append(FormEncode(fields[i].second));
    }
    return url;
}
}  // namespace webpage
