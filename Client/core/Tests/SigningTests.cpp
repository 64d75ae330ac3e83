#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <string>

#include "Client/core/CHMAC_SHA1.h"
#include "Client/core/Crc32.h"
#include "Client/core/MessageSigning.h"
#include "Client/core/VersionInfo.h"
#include "Quillon/source/util/BaseN.h"

namespace {

std::string repeated(unsigned char byte, size_t count)
{
    return std::string(count, static_cast<char>(byte));
}

std::string counting(unsigned char from, unsigned char to)
{
    std::string bytes;
    for (int b = from; b <= to; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

std::string lowerHex(const std::string& bytes)
{
    std::string hex = util::encodeHex(bytes);
    for (char& c : hex)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

std::string signWith(svc::crypto::CHMAC_SHA1& hmac, const std::string& key, const std::string& message)
{
    uint8_t digest[20];
    hmac.sign(reinterpret_cast<const uint8_t*>(message.data()), message.size(),
              reinterpret_cast<const uint8_t*>(key.data()), key.size(), digest);
    return lowerHex(std::string(reinterpret_cast<const char*>(digest), 20));
}

std::string libcryptoHmacSha1(const std::string& key, const std::string& message)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), digest, &length);
    return lowerHex(std::string(reinterpret_cast<const char*>(digest), length));
}

bool isUpperHex40(const std::string& text)
{
    return text.size() == 40 && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

struct HmacCase
{
    std::string key;
    std::string message;
    const char* expected;
};

}

TEST(ClientChecksums, Crc32OfTheCheckTextAndOfNothing)
{
    EXPECT_EQ(svc::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(svc::crc32(""), 0u);
    EXPECT_EQ(svc::crc32("abc"), 0x352441C2u);
}

TEST(ClientChecksums, VersionTexts)
{
    EXPECT_EQ(svc::sdkVersion.getText(), "2.4.1.0");
    EXPECT_EQ(svc::quillonVersion.getText(), "1.4.38.0");
    EXPECT_EQ(svc::quillonVersion.getPatch(), 38);
}

TEST(ClientSigning, HmacSha1GivesTheRfc2202Results)
{
    const HmacCase cases[] = {
        {repeated(0x0b, 20), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {repeated(0xaa, 20), repeated(0xdd, 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {counting(0x01, 0x19), repeated(0xcd, 50), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {repeated(0x0c, 20), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {repeated(0xaa, 80), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {repeated(0xaa, 80), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    // One object signs them all: nothing of one signature stays for the next.
    svc::crypto::CHMAC_SHA1 hmac;
    for (const HmacCase& c : cases)
    {
        EXPECT_EQ(signWith(hmac, c.key, c.message), c.expected) << c.message;
        EXPECT_EQ(lowerHex(svc::crypto::hmacSha1(c.key, c.message)), c.expected);
    }
}

TEST(ClientSigning, HmacSha1OfLongMessagesAgreesWithLibcrypto)
{
    svc::crypto::CHMAC_SHA1 hmac;
    for (size_t length : {4031u, 4032u, 4033u, 10000u, 100000u})
    {
        std::string message;
        for (size_t i = 0; i < length; ++i)
            message += static_cast<char>(i * 7 + 3);
        for (const std::string& key : {std::string("short key"), repeated(0x42, 64), repeated(0x17, 200)})
            EXPECT_EQ(signWith(hmac, key, message), libcryptoHmacSha1(key, message)) << length;
    }
}

TEST(ClientSigning, HmacSha256GivesTheRfc4231Results)
{
    const HmacCase cases[] = {
        {repeated(0x0b, 20), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {repeated(0xaa, 20), repeated(0xdd, 50), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {counting(0x01, 0x19), repeated(0xcd, 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {repeated(0xaa, 131), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {repeated(0xaa, 131),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const HmacCase& c : cases)
        EXPECT_EQ(lowerHex(svc::crypto::hmacSha256(c.key, c.message)), c.expected) << c.message;
}

TEST(ClientSigning, ClientSignaturesAreSaltedAndReproducibleFromTheirSalt)
{
    const svc::crypto::ClientSignature first = svc::crypto::createClientSignature("secret", "client-1");
    const svc::crypto::ClientSignature second = svc::crypto::createClientSignature("secret", "client-1");
    for (const svc::crypto::ClientSignature& s : {first, second})
    {
        EXPECT_TRUE(isUpperHex40(s.signature)) << s.signature;
        EXPECT_TRUE(isUpperHex40(s.salt)) << s.salt;
    }
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.signature, second.signature);

    // Steps two to four again with the returned salt.
    const std::string key = svc::crypto::iteratedSha1("secret" + util::decodeHex(first.salt),
                                                      svc::crypto::ClientSignatureIterations);
    EXPECT_EQ(util::encodeHex(svc::crypto::hmacSha1(key, "client-1")), first.signature);
    EXPECT_EQ(svc::crypto::signClientId("secret", "client-1", second.salt), second.signature);
    EXPECT_NE(svc::crypto::signClientId("other secret", "client-1", first.salt), first.signature);
}

TEST(ClientSigning, IteratedSha1CountsApplications)
{
    const std::string once = svc::crypto::iteratedSha1("abc", 1);
    EXPECT_EQ(util::encodeHex(once), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(svc::crypto::iteratedSha1("abc", 2), svc::crypto::iteratedSha1(once, 1));
}
