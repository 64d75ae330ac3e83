#include <gtest/gtest.h>

#include <string>

#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/util/BaseN.h"

namespace {

std::string decodeError(std::string (*decode)(const std::string&), const std::string& text)
{
    try
    {
        decode(text);
    }
    catch (const lang::Exception& e)
    {
        return e.what();
    }
    return "no exception";
}

}

TEST(UtilBaseN, Hexadecimal)
{
    EXPECT_EQ(util::encodeHex(std::string("\x00\xAB\xFF", 3)), "00ABFF");
    EXPECT_EQ(util::encodeHex(""), "");
    EXPECT_EQ(util::decodeHex("00ABFF"), std::string("\x00\xAB\xFF", 3));
    EXPECT_EQ(util::decodeHex("ABC"), "\xAB");
    EXPECT_EQ(util::decodeHex("A B\n\rC D"), "\xAB\xCD");
    EXPECT_EQ(util::decodeHex(""), "");
    EXPECT_EQ(decodeError(&util::decodeHex, "00abff"), "BaseN::decode: Bad character in input: 97");
}

TEST(UtilBaseN, Base64UrlSafe)
{
    struct Case
    {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {"\xFB\xFF", "-_8="},
        {"", ""},
        {"hello world!", "aGVsbG8gd29ybGQh"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(util::encodeBase64Url(c.bytes), c.text) << c.text;
        EXPECT_EQ(util::decodeBase64Url(c.text), c.bytes) << c.text;
    }
}

TEST(UtilBaseN, LenientDecoding)
{
    EXPECT_EQ(util::decodeBase64Url("YQ=="), "a");
    EXPECT_EQ(util::decodeBase64Url("YQ="), "a");
    EXPECT_EQ(util::decodeBase64Url("YQ"), "a");
    EXPECT_EQ(util::decodeBase64Url("YW Jj"), "abc");
    EXPECT_EQ(util::decodeBase64Url("YQ==YQ=="), "aa");

    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>(i * 7);
    const std::string encoded = util::encodeBase64Url(bytes);
    std::string wrapped;
    for (size_t i = 0; i < encoded.size(); i += 76)
        wrapped += encoded.substr(i, 76) + "\r\n";
    EXPECT_EQ(util::decodeBase64Url(wrapped), bytes);
}

TEST(UtilBaseN, BadCharactersAreNamedByCode)
{
    EXPECT_EQ(decodeError(&util::decodeBase64Url, "YW\tJj"), "BaseN::decode: Bad character in input: 9");
    EXPECT_EQ(decodeError(&util::decodeBase64Url, "ab+/"), "BaseN::decode: Bad character in input: 43");
    EXPECT_EQ(decodeError(&util::decodeBase64Url, "ab\xC3"), "BaseN::decode: Bad character in input: 195");
}
