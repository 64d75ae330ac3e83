/*
 * Pins down the behaviour of the client's small value types: exception codes and messages, the
 * strict kinds of Variant, and the text helpers for numbers, URLs and the zone offset. Variant is
 * probed through readAll, which turns four reads into four comparable strings. The offset test
 * replaces the wall clock and the TZ variable, both shared by the whole process, and therefore
 * resets them at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "Client/core/Exception.h"
#include "Client/core/ValueText.h"
#include "Client/core/Variant.h"
#include "Quillon/source/lang/Clock.h"

using svc::Variant;

namespace {

int64_t g_valueClockMillis = 0;

// Stands in for the wall clock during the offset test, which moves it by writing
// g_valueClockMillis.
int64_t valueClock()
{
    return g_valueClockMillis;
}

// Gives noon UTC on the date, with months counted from 1. timegm ignores TZ, so the result does
// not shift when the test changes the zone.
int64_t utcMillis(int year, int month, int day)
{
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

// Each typed getter: "" when it reads, else the exception's message.
std::vector<std::string> readAll(const Variant& v)
{
    std::vector<std::string> results;
    // The results keep the order of the calls below: string, boolean, integer, double. A list of
    // bad, bad, "", bad therefore means that only getLong succeeded.
    const auto attempt = [&results](auto read) {
        try
        {
            read();
            results.push_back("");
        }
        catch (const svc::Exception& e)
        {
            EXPECT_EQ(e.getErrorCode(), -1);
            results.push_back(e.what());
        }
    };
    attempt([&v]() { v.getString(); });
    attempt([&v]() { v.getBool(); });
    attempt([&v]() { v.getLong(); });
    attempt([&v]() { v.getDouble(); });
    return results;
}

}

TEST(ClientException, CodesAndMessagesSurviveCatchingAsABase)
{
    EXPECT_EQ(svc::Exception("plain").getErrorCode(), -1);
    EXPECT_EQ(svc::Exception("status", 404).getErrorCode(), 404);
    try
    {
        throw svc::TamberLoginRequiredException("log in first");
    }
    catch (const svc::Exception& e)
    {
        EXPECT_STREQ(e.what(), "log in first");
        EXPECT_EQ(e.getErrorCode(), -1);
    }
    try
    {
        throw svc::Exception("as standard", 500);
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "as standard");
    }
}

TEST(ClientVariant, EachKindReadsOnlyAsItself)
{
    const std::string bad = "Invalid type for Variant";
    EXPECT_EQ(Variant().getType(), Variant::Null);
    EXPECT_EQ(readAll(Variant()), (std::vector<std::string>{bad, bad, bad, bad}));

    // The value is negative to show that widening from 32 to 64 bits keeps the sign.
    const Variant minusOne(int32_t(-1));
    EXPECT_EQ(minusOne.getType(), Variant::Integer);
    EXPECT_EQ(minusOne.getLong(), -1);
    EXPECT_EQ(readAll(minusOne), (std::vector<std::string>{bad, bad, "", bad}));

    EXPECT_EQ(Variant(int64_t(1) << 40).getLong(), int64_t(1) << 40);
    EXPECT_EQ(readAll(Variant(2.5)), (std::vector<std::string>{bad, bad, bad, ""}));
    EXPECT_EQ(Variant(2.5).getDouble(), 2.5);
    EXPECT_EQ(readAll(Variant(true)), (std::vector<std::string>{bad, "", bad, bad}));
    EXPECT_TRUE(Variant(true).getBool());

    const Variant text("word");
    EXPECT_EQ(text.getType(), Variant::String);
    EXPECT_EQ(text.getString(), "word");
    const Variant copy = text;
    EXPECT_EQ(copy.getString(), "word");
}

TEST(ClientValueText, NumbersBooleansAndPercentEncoding)
{
    EXPECT_EQ(svc::toString(false), "false");
    EXPECT_EQ(svc::toString(true), "true");
    EXPECT_EQ(svc::toString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(svc::toString(uint64_t(0)), "0");

    EXPECT_EQ(svc::urlEncode("a b~c"), "a%20b~c");
    EXPECT_EQ(svc::urlEncode("/"), "%2F");
    EXPECT_EQ(svc::urlEncode(""), "");
    EXPECT_EQ(svc::urlEncode("AZaz09-_.~"), "AZaz09-_.~");
    // The explicit length of 4 keeps the zero byte, where a plain C string would end. The byte E9
    // checks that values above 127 are encoded as unsigned.
    EXPECT_EQ(svc::urlEncode(std::string("\n\xE9\x00+", 4)), "%0A%E9%00%2B");

    const std::vector<std::pair<std::string, std::string>> pairs = {{"a", "1"}, {"a", "2"}, {"b c", "&"}};
    // The key "a" appears twice because repeated keys must both survive, in their order.
    EXPECT_EQ(std::accumulate(pairs.begin(), pairs.end(), std::string(), svc::appendQueryPair), "a=1&a=2&b%20c=%26");
    EXPECT_EQ(svc::appendQueryPair("", {"", ""}), "=");
}

TEST(ClientValueText, UtcOffsetIsStandardTimeEastAndWestInSummerAndWinter)
{
    const char* previous = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    lang::setWallClockSource(&valueClock);
    // POSIX zone strings count westward, so CET-1 lies one hour east of UTC and expects 3600,
    // while EST5 expects -18000. January and July lie on either side of the daylight-saving
    // change.
    const struct
    {
        const char* zone;
        int month;
        const char* expected;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1, "3600"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 7, "3600"},
        {"EST5EDT,M3.2.0,M11.1.0", 1, "-18000"},
        {"EST5EDT,M3.2.0,M11.1.0", 7, "-18000"},
        {"UTC0", 7, "0"},
    };
    for (const auto& c : cases)
    {
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        g_valueClockMillis = utcMillis(2024, c.month, 15);
        EXPECT_EQ(svc::getUtcOffset(), c.expected) << c.zone << " month " << c.month;
    }
    lang::setWallClockSource(nullptr);
    // An unset TZ differs from an empty one, so it is removed again rather than set to "".
    if (previous != nullptr)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
