#include "Platform/WebPage/FetchOrigin.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
namespace
{
// The local path a file URL names, its escapes decoded; false for one that names no plain local path
// (another host, a NUL byte, no path).
bool LocalPathOf(const std::string& url, std::string& path)
{
    const size_t schemeEnd = url.find(':');
    std::string rest = url.substr(schemeEnd + 1);
    rest.resize(std::min(rest.find_first_of("?#"), rest.size()));
    if (rest.compare(0, 2, "//") == 0)
    {
        const size_t hostEnd = rest.find('/', 2);
        const std::string host = rest.substr(2, hostEnd == std::string::npos ? std::string::npos : hostEnd - 2);
        if (!host.empty() && host != "localhost")
            return false;
        rest = hostEnd == std::string::npos ? std::string() : rest.substr(hostEnd);
    }
    if (rest.empty() || rest[0] != '/')
        return false;
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, rest.data(), static_cast<int>(rest.size()), &length);
    if (decoded == nullptr)
        return false;
    path.assign(decoded, static_cast<size_t>(length));
    curl_free(decoded);
    return path.find('\0') == std::string::npos;
}

// The path with its dots and links resolved, as far as it exists.
std::string Resolved(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::string() : resolved.lexically_normal().string();
}

// Whether the file lies below the folder of the document's own file.
bool BelowFolderOf(const std::string& url, const std::string& documentURL)
{
    std::string file, document;
    if (!LocalPathOf(url, file) || !LocalPathOf(documentURL, document))
        return false;
    const std::string folder = Resolved(std::filesystem::path(document).parent_path().string());
    const std::string target = Resolved(file);
    if (folder.empty() || target.empty())
        return false;
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return target.size() > prefix.size() && target.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

std::string FetchRefusal(const std::string& url, const FetchOrigin& origin)
{
    const std::string scheme = SchemeOf(url);
    if (scheme == "http" || scheme == "https")
        return std::string();
    if (scheme != "file")
        return "not a URL of the web or of a local file";
    std::string path;
    if (!LocalPathOf(url, path))
        return "not a local file's URL";
    if (origin.program)
        return std::string();
    if (SchemeOf(origin.documentURL) != "file")
    {
        const std::string from = !OriginOf(origin.documentURL).empty() ? OriginOf(origin.documentURL)
                                 : origin.documentURL.empty()         ? std::string("about:blank")
                                                                      : origin.documentURL;
        return "a page from " + from + " does not read local files";
    }
    if (!BelowFolderOf(url, origin.documentURL))
        return "a local page reads only files below its own folder";
    return std::string();
}

bool RefusesNavigation(const std::string& url, const FetchOrigin& origin)
{
    if (SchemeOf(url) != "file")
        return false;
    const std::string refusal = FetchRefusal(url, origin);
    if (refusal.empty())
        return false;
    PageLog("Page " + origin.documentURL + ": the navigation to " + url + " is refused: " + refusal);
    return true;
}

std::string RedirectRefusal(const std::string& next, const std::string& from)
{
    const std::string refusal = FetchRefusal(next, FetchOrigin::Page(from));
    if (!refusal.empty())
        PageLog("Page " + from + ": the redirect to " + next + " is refused: " + refusal);
    return refusal;
}
}  // namespace webpage
