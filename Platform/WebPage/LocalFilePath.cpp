/*
 * Turns a file URL into the path it opens, and a path back into a URL. FilePathOfURL cuts the text
 * down to a path, decodes it and removes its dots; ResolveFileLinks then follows links on disk,
 * and FileURLOf escapes the result. The order matters: decoding first makes %2e%2e count as "..",
 * and removing dots before links makes ".." step back in the text, not from a link's target.
 */
#include "Platform/WebPage/LocalFilePath.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace webpage
{
namespace localfilepath
{
// The output's last segment goes, with the "/" before it.
void DropLastSegment(std::string& output)
{
    // "/a/b" becomes "/a". An output that is already empty stays empty, so ".." cannot climb above
    // the root.
    const size_t slash = output.rfind('/');
    output.resize(slash == std::string::npos ? 0 : slash);
}

bool Unreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
}  // namespace localfilepath

std::string RemoveDotSegments(const std::string& path)
{
    std::string input = path;
    std::string output;
    size_t at = 0;
    // For "/a/b/../c" the output grows to "/a/b", "/../" drops "/b" and leaves its last slash
    // unread, and "/c" follows: "/a/c".
    while (at < input.size())
    {
        const std::string_view rest(input.data() + at, input.size() - at);
        if (rest.starts_with("../"))
            at += 3;
        else if (rest.starts_with("./"))
            at += 2;
        else if (rest.starts_with("/./"))
            at += 2;
        else if (rest == "/.")
            input.replace(at, 2, "/");
        else if (rest.starts_with("/../"))
        {
            at += 3;
            localfilepath::DropLastSegment(output);
        }
        else if (rest == "/..")
        {
            // A closing ".." leaves a slash to be copied on the next pass, so "/a/b/.." gives
            // "/a/".
            input.replace(at, 3, "/");
            localfilepath::DropLastSegment(output);
        }
        else if (rest == "." || rest == "..")
            at = input.size();
        else
        {
            // The search starts one further on, so a leading slash belongs to its segment and each
            // pass takes at least one character.
            const size_t end = std::min(input.find('/', at + 1), input.size());
            output.append(input, at, end - at);
            at = end;
        }
    }
    return output;
}

bool FilePathOfURL(const std::string& url, std::string& path)
{
    const size_t schemeEnd = url.find(':');
    if (schemeEnd == std::string::npos)
        return false;
    std::string rest = url.substr(schemeEnd + 1);
    // Cut before decoding, so an escaped "?" or "#" stays part of the file's name.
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
    const std::string text(decoded, static_cast<size_t>(length));
    curl_free(decoded);
    // The length came from libcurl, so a NUL inside is seen here; a C call opening the path would
    // stop at it.
    if (text.find('\0') != std::string::npos)
        return false;
    path = RemoveDotSegments(text);
    return true;
}

bool ResolveFileLinks(const std::string& path, std::string& resolved)
{
    std::error_code error;
    // The overload with an error code reports a failure instead of throwing.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    resolved = canonical.string();
    return !resolved.empty();
}

std::string FileURLOf(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path)
    {
        const auto byte = static_cast<unsigned char>(c);
        // A "%" in the name is escaped as well, so decoding the URL gives back the same bytes; a
        // space becomes %20.
        if (byte == '/' || localfilepath::Unreserved(byte))
            url += c;
        else
            url.append(1, '%').append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
    }
    return url;
}
}  // namespace webpage
