/*
 * Checks the channel's free string helpers with literal input and expected output: calendar days,
 * numbers as text, sharing links, queries, command arguments, replacement and identifiers. Three
 * settings of the whole process are touched on the way: the TZ variable, the numeric locale and
 * the sharing prefix. The tests that change them put the old value back, since later tests in the
 * same process would otherwise run with it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "Client/channel/ChannelStrings.h"

using channel::VideoInfo;

namespace channelstringstest {

// Local time in a fixed zone of its own rules (no zone files needed).
class FixedZone
{
public:
    explicit FixedZone(const char* zone)
    {
        // The old text is copied before setenv, which may invalidate getenv's pointer. From tzset
        // until destruction the whole process is in this zone, so two such objects must nest.
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~FixedZone()
    {
        // An unset TZ differs from an empty one, so m_had decides between restoring the text and
        // removing the variable.
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// Seconds of a local date and time.
int64_t localTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm date{};
    // tm counts years from 1900 and months from 0: 10 March 2024 goes in as 124, 2, 10.
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_sec = second;
    // A negative value lets mktime find out from the zone whether summer time applies.
    date.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&date));
}

}

using namespace channelstringstest;

TEST(ChannelStrings, SameLocalDayFollowsTheLocalCalendar)
{
    FixedZone zone("XST-5");  // five hours east of UTC, no summer time
    // Midnight here is 19:00 UTC on the 9th, so a comparison by UTC day would put midnight - 1 and
    // midnight on one day.
    const int64_t midnight = localTime(2024, 3, 10, 0, 0, 0);
    EXPECT_FALSE(channel::isSameLocalDay(midnight - 1, midnight));
    EXPECT_TRUE(channel::isSameLocalDay(localTime(2024, 3, 10, 0, 0, 1), localTime(2024, 3, 10, 23, 59, 59)));
    EXPECT_FALSE(channel::isSameLocalDay(localTime(2024, 3, 10, 12, 0, 0), localTime(2024, 4, 10, 12, 0, 0)));
    // 20:00 UTC is already the next day here.
    EXPECT_FALSE(channel::isSameLocalDay(localTime(2024, 3, 10, 12, 0, 0), 1710100800));
}

TEST(ChannelStrings, NumbersAndTimesAsText)
{
    EXPECT_EQ(channel::formatTimestamp(1350747588), "1350747588");
    EXPECT_EQ(channel::formatTimestamp(-5), "-5");
    // Parsing skips leading blanks and stops at the first character that is no digit; text without
    // a number gives 0.
    EXPECT_EQ(channel::toLong("  1350747588xyz"), 1350747588);
    EXPECT_EQ(channel::toInt("3x"), 3);
    EXPECT_EQ(channel::toInt("abc"), 0);
    EXPECT_EQ(channel::toInt("-2"), -2);
    EXPECT_EQ(channel::formatNumber(1024), "1024");
    EXPECT_EQ(channel::formatNumber(0.416), "0.416");
    // Six significant digits are kept, so 1234567 is rounded and gets an exponent.
    EXPECT_EQ(channel::formatNumber(1234567), "1.23457e+06");
}

TEST(ChannelStrings, NumbersKeepTheirPointUnderACommaLocale)
{
    // Copied, because a later setlocale call may overwrite the storage behind the returned
    // pointer.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    const char* chosen = nullptr;
    for (const char* candidate : candidates)
    {
        if (std::setlocale(LC_NUMERIC, candidate) != nullptr)
        {
            chosen = candidate;
            break;
        }
    }
    if (chosen == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string text = channel::formatNumber(0.416);
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(text, "0.416");
}

TEST(ChannelStrings, SharingLinksUseThePrefixUnescaped)
{
    const std::string prefix = channel::getSharingPrefix();
    // The link is joined without adding a slash, so the prefix must end in one.
    EXPECT_EQ(prefix.back(), '/');
    VideoInfo video;
    video.id = "123";
    EXPECT_EQ(channel::makeSharingUrl("reelcast", video), prefix + "reelcast/video/123/group/reelcast");

    channel::setSharingPrefix("https://share.example/meta/");
    // Only the last part follows the group argument; the first "reelcast" stays.
    EXPECT_EQ(channel::makeSharingUrl("g", video), "https://share.example/meta/reelcast/video/123/group/g");
    channel::setSharingPrefix(prefix);
}

TEST(ChannelStrings, AppendQueryChoosesItsSeparator)
{
    VideoInfo withQuery;
    withQuery.contentUrl = "a?x=1";
    channel::appendQuery(withQuery, "on=iOS");
    EXPECT_EQ(withQuery.contentUrl, "a?x=1&on=iOS");
    VideoInfo plain;
    plain.contentUrl = "a";
    channel::appendQuery(plain, "on=iOS");
    EXPECT_EQ(plain.contentUrl, "a?on=iOS");
}

TEST(ChannelStrings, QueryParameters)
{
    using Map = std::map<std::string, std::string>;
    // The last of two equal keys wins, an empty value is kept, and escapes stay encoded. A pair
    // with two '=' and a query with a second '?' give nothing.
    const struct
    {
        const char* address;
        Map expected;
    } cases[] = {
        {"x?a=1&b=2&a=3", {{"a", "3"}, {"b", "2"}}},
        {"x?a=1=2", {}},
        {"x?a=", {{"a", ""}}},
        {"x", {}},
        {"x?a?b=1", {}},
        {"x?a%20b=c%2F", {{"a%20b", "c%2F"}}},
    };
    for (const auto& c : cases)
    {
        Map parsed;
        channel::parseQueryParameters(c.address, parsed);
        EXPECT_EQ(parsed, c.expected) << c.address;
    }
    // Parsing adds to the map it is given and does not clear it, so k survives.
    Map kept = {{"k", "old"}};
    channel::parseQueryParameters("x?b=1", kept);
    EXPECT_EQ(kept, (Map{{"b", "1"}, {"k", "old"}}));
}

TEST(ChannelStrings, CommandArguments)
{
    EXPECT_EQ(channel::extractCommandArgument("cmd(v)", "cmd(", ')'), "v");
    EXPECT_EQ(channel::extractCommandArgument("cmd(", "cmd(", ')'), "");
    EXPECT_EQ(channel::extractCommandArgument("(x)cmd(", "cmd(", ')'), "");
    // The argument does not end at the first ')': the inner pair stays part of it.
    EXPECT_EQ(channel::extractCommandArgument("cmd({\"a\":(1)})", "cmd(", ')'), "{\"a\":(1)}");
    EXPECT_EQ(channel::extractCommandArgument("other(v)", "cmd(", ')'), "");
}

TEST(ChannelStrings, ReplaceAllNeverReplacesInsideItsReplacement)
{
    std::string path = "a%2Fb%2Fc";
    channel::replaceAll(path, "%2F", "/");
    EXPECT_EQ(path, "a/b/c");
    std::string doubled = "aa";
    // The search goes on behind each inserted text. Looking at it again would find a new "a" every
    // time and never end.
    channel::replaceAll(doubled, "a", "aa");
    EXPECT_EQ(doubled, "aaaa");
}

TEST(ChannelStrings, SafeIdentifiers)
{
    // Only "." and ".." are refused among the dotted names here, as they mean directories in a
    // path.
    for (const char* good : {"42", "reelcast", "a.b_c-D", "..."})
        EXPECT_TRUE(channel::isSafeIdentifier(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "a\"b", "a b", "a?b", "a%2Fb", "\x01", "a\nb"})
        EXPECT_FALSE(channel::isSafeIdentifier(bad)) << bad;
    EXPECT_TRUE(channel::isSafeIdentifier(std::string(128, 'x')));
    EXPECT_FALSE(channel::isSafeIdentifier(std::string(129, 'x')));
}
