/*
 * Decides whether an asker may fetch a URL, and which address the fetch then opens. Web URLs pass
 * unchanged. A file URL is tested in turn by its text, by who asks and by its resolved path, and
 * the first test it fails gives the refusal text. RefusesNavigation and RedirectRefusal ask the
 * same question and log a refusal.
 */
#include "Platform/WebPage/FetchOrigin.h"

#include <filesystem>

#include "Platform/WebPage/LocalFilePath.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
namespace
{
// Whether the file lies below the folder of the document's own file: both as they are opened, their
// dots removed and then their links resolved (the document's own name may be a link of its folder).
bool BelowFolderOf(const std::string& file, const std::string& documentURL)
{
    std::string document, folder;
    if (!FilePathOfURL(documentURL, document) ||
        !ResolveFileLinks(std::filesystem::path(document).parent_path().string(), folder))
        return false;
    // The closing slash keeps /a/bc/x from counting as below /a/b; the root folder already ends in
    // one.
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

std::string FetchRefusal(const std::string& url, const FetchOrigin& origin)
{
    std::string checked;
    return FetchRefusal(url, origin, checked);
}

std::string FetchRefusal(const std::string& url, const FetchOrigin& origin, std::string& checkedURL)
{
    // Cleared first, so that a refused call leaves no address from an earlier one behind.
    checkedURL.clear();
    const std::string scheme = SchemeOf(url);
    if (scheme == "http" || scheme == "https")
    {
        checkedURL = url;
        return std::string();
    }
    if (scheme != "file")
        return "not a URL of the web or of a local file";
    std::string path, file;
    if (!FilePathOfURL(url, path))
        return "not a local file's URL";
    if (origin.web)
        return "an address the web named does not reach local files";
    if (!origin.program && SchemeOf(origin.documentURL) != "file")
    {
        // An empty document URL is named about:blank in the log, and one without an origin is
        // shown whole.
        const std::string from = !OriginOf(origin.documentURL).empty() ? OriginOf(origin.documentURL)
                                 : origin.documentURL.empty()         ? std::string("about:blank")
                                                                      : origin.documentURL;
        return "a page from " + from + " does not read local files";
    }
    // Links are followed after the asker is settled, so a page refused for its origin causes no
    // look at the disk.
    if (!ResolveFileLinks(path, file))
        return "its links do not resolve";
    if (!origin.program && !BelowFolderOf(file, origin.documentURL))
        return "a local page reads only files below its own folder";
    checkedURL = FileURLOf(file);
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
    // The redirect is judged as asked by a page at from, without the program's own rights: http to
    // file is refused.
    const std::string refusal = FetchRefusal(next, FetchOrigin::Page(from));
    if (!refusal.empty())
        PageLog("Page " + from + ": the redirect to " + next + " is refused: " + refusal);
    return refusal;
}
}  // namespace webpage
