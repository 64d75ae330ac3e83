#pragma once
// The channel's text helpers: numbers and times as text, a calendar-day test,
// default sharing links, video address queries, page command arguments and a
// replace-all. Only the sharing prefix is state (process-wide, locked).

#include <cstdint>
#include <map>
#include <string>

#include "Client/channel/VideoInfo.h"

namespace channel {

// Decimal, "-" for negative values.
std::string formatTimestamp(int64_t seconds);
// Like atol and atoi: leading blanks, a sign, digits; 0 without digits.
int64_t toLong(const std::string& text);
int32_t toInt(const std::string& text);
// "%g" with the C locale's decimal point, whatever the process's locale.
std::string formatNumber(double value);

// Same year, month and day in local time.
bool isSameLocalDay(int64_t a, int64_t b);

// Starts as the cloud root followed by "channel/1.2/social/metadata/"; ends with "/".
std::string getSharingPrefix();
void setSharingPrefix(const std::string& prefix);
// prefix + "reelcast/video/" + id + "/group/" + groupId, unescaped.
std::string makeSharingUrl(const std::string& groupId, const VideoInfo& video);

// Appends "?query", or "&query" when the address has a query already.
void appendQuery(VideoInfo& video, const std::string& query);
// The pairs of "x?k=v&..." into the map; an address with no "?" or several
// sets nothing; items without exactly one "=" are skipped. Not decoded.
void parseQueryParameters(const std::string& address, std::map<std::string, std::string>& parameters);
// The text between the first prefix and the last closing character; "" when
// either is missing or the closing character comes before the argument.
std::string extractCommandArgument(const std::string& text, const std::string& prefix, char closing);
// Never replaces inside an inserted replacement. The needle must not be empty.
void replaceAll(std::string& text, const std::string& needle, const std::string& replacement);

// True for [A-Za-z0-9._-]{1,128} other than "." and "..": an identifier that
// may stand in a request path.
bool isSafeIdentifier(const std::string& id);

}
