/*
 * Decides which web requests and answers may be cached and keeps each stored answer as one file on
 * disk. A caller asks canHandle about the request and shouldStore about the answer, while lookup
 * and store both derive the file from pathFor, so a change to the key makes existing files
 * unreachable. The only member is the folder, and nothing is held in memory between calls.
 */
#include "Client/channel/OfflineWebCache.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Client/channel/ChannelConstants.h"
#include "Platform/Files/AtomicFile.h"
#include "Quillon/source/lang/Log.h"

namespace channel {

namespace {

std::string lowerCase(std::string text)
{
    // The cast is needed because tolower is undefined for negative values, which a plain char
    // above 127 can be.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const std::string* headerValue(const OfflineWebCache::Headers& headers, const std::string& name)
{
    // Only the header's own name is lower-cased, so callers must pass the name in lower case. The
    // first match is returned.
    for (const auto& [key, value] : headers)
        if (lowerCase(key) == name)
            return &value;
    return nullptr;
}

// The comma-separated directives, trimmed and lower-cased.
bool hasDirective(const std::string& cacheControl, const std::string& directive)
{
    std::stringstream parts(cacheControl);
    std::string part;
    while (std::getline(parts, part, ','))
    {
        const size_t first = part.find_first_not_of(" \t");
        const size_t last = part.find_last_not_of(" \t");
        // A whole directive is compared, not a part of the text: "public, No-Store " yields
        // "public" and "no-store". A blank part has no first character and is skipped.
        if (first != std::string::npos && lowerCase(part.substr(first, last - first + 1)) == directive)
            return true;
    }
    return false;
}

// A URL whose query names a token would keep a credential on the disk.
bool carriesToken(const std::string& url)
{
    const size_t query = url.find('?');
    return query != std::string::npos && lowerCase(url.substr(query)).find("token") != std::string::npos;
}

std::string md5Hex(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1)
        return std::string();
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i)
    {
        // High half first, so the byte 0x3A becomes "3a".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0x0F];
    }
    return hex;
}

void logLine(const std::string& text, lang::SourcePlace where = lang::SourcePlace::current())
{
    lang::log::write({names::LogTag, where}, lang::log::Info, "%s", text.c_str());
}

}

OfflineWebCache::OfflineWebCache(const std::string& directory) : m_directory(directory) {}

bool OfflineWebCache::canHandle(const std::string& scheme, const std::string& method, bool sentByCache)
{
    // The comparisons are exact, so the scheme must come in lower case and the method in upper
    // case. Refusing the cache's own requests keeps it from handling itself in a loop.
    return scheme == "https" && method == "GET" && !sentByCache;
}

int64_t OfflineWebCache::maxAge(const std::string& cacheControl)
{
    const size_t found = cacheControl.find("max-age=");
    if (found == std::string::npos)
        return 0;
    // The 8 skips "max-age=" itself. From "max-age=604800, public" this leaves "604800"; without a
    // comma the whole rest is taken. strtoll gives 0 when no number follows and the largest value
    // on overflow.
    std::string value = cacheControl.substr(found + 8);
    value = value.substr(0, value.find(','));
    return std::strtoll(value.c_str(), nullptr, 10);
}

bool OfflineWebCache::shouldStore(int32_t status, const Headers& requestHeaders, const Headers& responseHeaders,
                                  bool redirected, const std::string& url)
{
    if (status != 200 || redirected || carriesToken(url))
        return false;
    // Such an answer may be meant for one user, so the mere presence of either header rules it
    // out, whatever its value.
    if (headerValue(requestHeaders, "authorization") || headerValue(requestHeaders, "cookie"))
        return false;
    const std::string* cacheControl = headerValue(responseHeaders, "cache-control");
    if (!cacheControl || hasDirective(*cacheControl, "no-store") || hasDirective(*cacheControl, "private"))
        return false;
    return maxAge(*cacheControl) >= MinimumMaxAge;
}

std::string OfflineWebCache::pathFor(const std::string& url, const std::string& account) const
{
    // The account comes first and is ended, so no URL can stand for another account's key.
    const std::string key = account.empty() ? url : account + '\n' + url;
    return (std::filesystem::path(m_directory) / md5Hex(key)).string();
}

bool OfflineWebCache::lookup(const std::string& url, const std::string& account, WebCacheRecord& record) const
{
    const std::string path = pathFor(url, account);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Closed before the remove below, which can fail on some systems while the file is open.
    file.close();
    WebCacheRecord read;
    // The URL inside the record is compared too, because the file name is only a digest and does
    // not prove which URL was stored. The caller's record is changed only on a hit.
    if (!decodeWebCacheRecord(bytes, read) || read.url != url)
    {
        logLine("OfflineWebCache: unreadable record removed: " + path);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    record = std::move(read);
    return true;
}

bool OfflineWebCache::store(const std::string& url, const std::string& account, const WebCacheRecord& record) const
{
    // Repeats the test of shouldStore, so the rule holds even for a caller that did not ask it.
    if (carriesToken(url))
        return false;
    const std::string path = pathFor(url, account);
    std::error_code ignored;
    // A failure here is not reported, since writing into the missing folder then fails and store
    // returns false.
    std::filesystem::create_directories(m_directory, ignored);
    files::FileError error;
    if (files::ReplaceFile(path, encodeWebCacheRecord(record), error))
        return true;
    if (error.step != files::FileStep::Publish)
        logLine("OfflineWebCache: the record could not be written: " + path);
    return false;
}

bool isSystemVersionBelow6(const std::string& systemVersion)
{
    // An unset or unreadable version keeps the cache off.
    char* end = nullptr;
    // strtod stops at the first character that does not fit, so "5.1.1" reads as 5.1 and counts as
    // below 6. When nothing was read, end still points at the start.
    const double version = std::strtod(systemVersion.c_str(), &end);
    return end != systemVersion.c_str() && version < 6.0;
}

}
