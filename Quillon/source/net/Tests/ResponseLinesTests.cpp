/*
 * Checks the parsing of response headers and of stored cookies on plain strings, without a
 * network. The header tests feed ResponseHeaderReader one raw line at a time, line end included,
 * and compare the kind it returns and the lines it has collected so far. The reader keeps state
 * between calls, so the order of the lines is part of each test. The cookie test turns URLs into
 * CookieTarget values and runs a table of tab-separated store lines against them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillon/source/net/CookieLine.h"
#include "Quillon/source/net/ResponseHeaderReader.h"

using net::CookieTarget;
using net::ResponseHeaderReader;

namespace {

ResponseHeaderReader::Kind take(ResponseHeaderReader& reader, const std::string& line)
{
    return reader.take(line.data(), line.size());
}

}

TEST(NetResponseHeaderReader, LinesRestartWithEachResponseAndLoseTheirBlanks)
{
    ResponseHeaderReader reader;
    EXPECT_EQ(take(reader, "HTTP/1.1 100 Continue\r\n"), ResponseHeaderReader::StatusLine);
    EXPECT_EQ(take(reader, "X-Early: 1\r\n"), ResponseHeaderReader::HeaderLine);
    EXPECT_EQ(take(reader, "\r\n"), ResponseHeaderReader::EndOfHeaders);
    EXPECT_EQ(take(reader, "HTTP/1.1 200 OK\r\n"), ResponseHeaderReader::StatusLine);
    // The new status line dropped X-Early, so headers of an interim 100 response do not mix with
    // those of the final one.
    EXPECT_TRUE(reader.getLines().empty());

    EXPECT_EQ(take(reader, "Content-Type:  text/plain \r\n"), ResponseHeaderReader::HeaderLine);
    EXPECT_EQ(take(reader, "X-Folded: one\r\n"), ResponseHeaderReader::HeaderLine);
    // A line that starts with a blank continues the header before it; its leading tab and space
    // shrink to one space, giving "one two".
    EXPECT_EQ(take(reader, "\t two\r\n"), ResponseHeaderReader::HeaderLine);
    EXPECT_EQ(take(reader, "Empty:\r\n"), ResponseHeaderReader::HeaderLine);
    EXPECT_EQ(take(reader, "garbage without colon\r\n"), ResponseHeaderReader::Ignored);
    // This line has a colon and contains a status line, but the leading carriage return keeps it
    // from counting as either kind.
    EXPECT_EQ(take(reader, "\rHTTP/1.1 200: x\r\n"), ResponseHeaderReader::Ignored);
    EXPECT_EQ(take(reader, ": no name\r\n"), ResponseHeaderReader::Ignored);
    // A bare newline ends the headers just as "\r\n" does. The collected lines stay readable
    // afterwards.
    EXPECT_EQ(take(reader, "\n"), ResponseHeaderReader::EndOfHeaders);
    EXPECT_EQ(reader.getLines(), (std::vector<std::string>{"Content-Type: text/plain", "X-Folded: one two", "Empty: "}));

    // takeLines hands the lines over and leaves the reader empty.
    EXPECT_EQ(reader.takeLines().size(), 3u);
    EXPECT_TRUE(reader.getLines().empty());
}

TEST(NetResponseHeaderReader, AContinuationFirstIsIgnoredAndTheBlockSizeIsBounded)
{
    ResponseHeaderReader reader;
    take(reader, "HTTP/2 200\r\n");
    // Only the status line came before, so there is no header for this continuation to join.
    EXPECT_EQ(take(reader, " stray\r\n"), ResponseHeaderReader::Ignored);
    const std::string line = "X-Big: " + std::string(1000, 'b') + "\r\n";
    ResponseHeaderReader::Kind last = ResponseHeaderReader::HeaderLine;
    size_t taken = 0;
    while (last == ResponseHeaderReader::HeaderLine)
    {
        last = take(reader, line);
        // Only accepted lines are counted, each 7 + 1000 + 2 = 1009 bytes. The two checks below
        // then pin the refusal to the line that would have crossed MaxHeaderBytes, not an earlier
        // one.
        taken += last == ResponseHeaderReader::HeaderLine ? line.size() : 0;
    }
    EXPECT_EQ(last, ResponseHeaderReader::TooLarge);
    EXPECT_LE(taken, ResponseHeaderReader::MaxHeaderBytes);
    EXPECT_GT(taken + line.size(), ResponseHeaderReader::MaxHeaderBytes);
}

TEST(NetCookieLine, StoreLinesBecomeSevenFieldsForTheUrlTheyApplyTo)
{
    CookieTarget plain;
    ASSERT_TRUE(net::cookieTargetFromUrl("http://API.Example.com:8080/shop/cart?x=1", plain));
    // The host is lower-cased and loses its port, and the path loses its query; the cookie domains
    // and paths below are matched against these forms.
    EXPECT_EQ(plain.host, "api.example.com");
    EXPECT_EQ(plain.path, "/shop/cart");
    EXPECT_FALSE(plain.secure);
    CookieTarget secure;
    ASSERT_TRUE(net::cookieTargetFromUrl("https://api.example.com", secure));
    EXPECT_EQ(secure.path, "/");
    EXPECT_TRUE(secure.secure);

    // A fixed time between the expiries in the table: 1600000000 has passed, 1800000000 is still
    // to come.
    const int64_t now = 1700000000;
    // A path matches only at a slash boundary: "/shop/" covers "/shop/cart", "/sh" does not. A
    // FALSE second field ties the cookie to that exact host, and a TRUE fourth field needs an
    // https target. Expiry 0 becomes an empty field. The largest signed 64-bit expiry is accepted
    // and comes out one higher, while one above it in the store is refused, as are "12x" and a
    // wrong number of fields.
    const struct
    {
        const char* store;
        const CookieTarget* target;
        const char* expected;  // null: not for this URL
    } cases[] = {
        {"api.example.com\tFALSE\t/\tFALSE\t0\tsid\tabc", &plain, "api.example.com\tTRUE\t/\tFALSE\t\tsid\tabc"},
        {"#HttpOnly_.example.com\tTRUE\t/shop\tFALSE\t1800000000\tk\tv", &plain,
         ".example.com\tTRUE\t/shop\tFALSE\t1800000000\tk\tv"},
        {"example.com\tFALSE\t/\tFALSE\t0\thost\tonly", &plain, nullptr},
        {"api.example.com\tFALSE\t/sh\tFALSE\t0\tpartial\tpath", &plain, nullptr},
        {"api.example.com\tFALSE\t/shop/\tFALSE\t0\tdir\tpath", &plain, "api.example.com\tTRUE\t/shop/\tFALSE\t\tdir\tpath"},
        {"api.example.com\tFALSE\t/\tTRUE\t0\tsec\t1", &plain, nullptr},
        {"api.example.com\tFALSE\t/\tTRUE\t0\tsec\t1", &secure, "api.example.com\tTRUE\t/\tTRUE\t\tsec\t1"},
        {"api.example.com\tFALSE\t/\tFALSE\t1600000000\told\t1", &plain, nullptr},
        {"api.example.com\tFALSE\t/\tFALSE\t0\tempty\t", &plain, "api.example.com\tTRUE\t/\tFALSE\t\tempty\t"},
        {"api.example.com\tFALSE\t/\tFALSE\t12x\tbad\texpiry", &plain, nullptr},
        {"api.example.com\tFALSE\t/\tFALSE\t9223372036854775807\tfar\t1", &plain,
         "api.example.com\tTRUE\t/\tFALSE\t9223372036854775808\tfar\t1"},
        {"api.example.com\tFALSE\t/\tFALSE\t9223372036854775808\ttoo\tfar", &plain, nullptr},
        {"api.example.com\tFALSE\t/\tFALSE\t0\ttoo\tmany\tfields", &plain, nullptr},
        {"api.example.com\tFALSE\t/", &plain, nullptr},
        {"", &plain, nullptr},
    };
    for (const auto& c : cases)
    {
        // The starting text makes a line that is reported as applying but never written fail the
        // comparison.
        std::string line = "untouched";
        const bool applies = net::cookieLineForTarget(c.store, *c.target, now, line);
        EXPECT_EQ(applies, c.expected != nullptr) << c.store;
        if (c.expected != nullptr)
        {
            EXPECT_EQ(line, c.expected);
        }
    }
}
