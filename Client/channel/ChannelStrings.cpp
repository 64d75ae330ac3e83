/*
 * Free functions turn text into numbers, queries, sharing links and identifiers and back, working
 * on their arguments alone. The exceptions are the sharing prefix, one process-wide string reached
 * under a mutex, and the local time zone used by the day test. makeSharingUrl builds on the
 * prefix, so a link reflects the last setSharingPrefix made before it.
 */
#include "Client/channel/ChannelStrings.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "Client/channel/ChannelConstants.h"
#include "Quillon/source/lang/StringUtil.h"

namespace channel {

namespace {

std::mutex& sharingPrefixMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& sharingPrefix()
{
    // Built on first use, so it does not depend on the initialization order of other statics.
    static std::string prefix = std::string(names::CloudServiceRoot) + "channel/1.2/social/metadata/";
    return prefix;
}

bool localDate(int64_t seconds, std::tm& date)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    return localtime_r(&time, &date) != nullptr;
}

}

std::string formatTimestamp(int64_t seconds)
{
    return std::to_string(seconds);
}

int64_t toLong(const std::string& text)
{
    return std::atol(text.c_str());
}

int32_t toInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

std::string formatNumber(double value)
{
    char buffer[64];
    // Six significant digits in the shorter of fixed and exponent form: 0.5 gives "0.5" and
    // 1234567 gives "1.23457e+06". 64 characters hold the longest such result, so the error code
    // is not read.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

bool isSameLocalDay(int64_t a, int64_t b)
{
    std::tm first{};
    std::tm second{};
    // A time that cannot be converted matches no day, not even itself.
    if (!localDate(a, first) || !localDate(b, second))
        return false;
    return first.tm_mday == second.tm_mday && first.tm_mon == second.tm_mon && first.tm_year == second.tm_year;
}

std::string getSharingPrefix()
{
    // The copy is made while the lock is held; a returned reference could be read during a set.
    std::lock_guard<std::mutex> lock(sharingPrefixMutex());
    return sharingPrefix();
}

void setSharingPrefix(const std::string& prefix)
{
    std::lock_guard<std::mutex> lock(sharingPrefixMutex());
    sharingPrefix() = prefix;
}

std::string makeSharingUrl(const std::string& groupId, const VideoInfo& video)
{
    std::string url = getSharingPrefix();
    // 22 is the length of "reelcast/video/" (15) plus "/group/" (7).
    url.reserve(url.size() + 22 + video.id.size() + groupId.size());
    url += "reelcast/video/";
    url += video.id;
    url += "/group/";
    url += groupId;
    return url;
}

void appendQuery(VideoInfo& video, const std::string& query)
{
    video.contentUrl += video.contentUrl.find('?') == std::string::npos ? "?" : "&";
    video.contentUrl += query;
}

void parseQueryParameters(const std::string& address, std::map<std::string, std::string>& parameters)
{
    const std::vector<std::string> parts = lang::split(address, "?");
    if (parts.size() != 2)
        return;
    for (const std::string& item : lang::split(parts[1], "&"))
    {
        const std::vector<std::string> pair = lang::split(item, "=");
        if (pair.size() == 2)
            parameters[pair[0]] = pair[1];
    }
}

std::string extractCommandArgument(const std::string& text, const std::string& prefix, char closing)
{
    const size_t found = text.find(prefix);
    if (found == std::string::npos)
        return std::string();
    const size_t start = found + prefix.size();
    // Searching from the end lets the argument contain the closing character: with prefix "f(" and
    // ')', "f(a(b)c)" gives "a(b)c".
    const size_t end = text.rfind(closing);
    if (end == std::string::npos || end < start)
        return std::string();
    return text.substr(start, end - start);
}

void replaceAll(std::string& text, const std::string& needle, const std::string& replacement)
{
    // An empty needle is found at each position, so the loop would not end.
    if (needle.empty())
        return;
    size_t at = text.find(needle);
    while (at != std::string::npos)
    {
        text.replace(at, needle.size(), replacement);
        // Continues behind the inserted text; otherwise replacing "a" with "aa" would go on
        // forever.
        at = text.find(needle, at + replacement.size());
    }
}

bool isSafeIdentifier(const std::string& id)
{
    // "." and ".." consist of allowed characters but would change the path they stand in.
    if (id.empty() || id.size() > 128 || id == "." || id == "..")
        return false;
    for (char c : id)
    {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

}
