#include "Platform/WebPage/URLText.h"

#include <cctype>

namespace webpage
{
std::string SchemeOf(const std::string& url)
{
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0])))
        return std::string();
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
    if (address.compare(0, 2, "//") == 0)
        return SchemeOf(base) + ":" + address;
    if (!address.empty() && address[0] == '/')
        return OriginOf(base) + address;
    const size_t query = base.find_first_of("?#");
    const std::string path = base.substr(0, query);
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? path + "/" : path.substr(0, slash + 1)) + address;
}
}  // namespace webpage
