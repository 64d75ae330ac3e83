#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillon/source/util/BaseN.h"
#include "Quillon/source/util/Digest.h"

namespace {

std::string counting(int length)
{
    std::string bytes;
    for (int i = 0; i < length; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

std::string sha256Hex(util::Sha256Context& context)
{
    uint8_t digest[32];
    util::sha256Final(context, digest);
    std::string hex = util::encodeHex(std::string(reinterpret_cast<const char*>(digest), 32));
    for (char& c : hex)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

const char* const kTwoBlockMessage = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

}

TEST(UtilDigest, Sha1)
{
    EXPECT_EQ(util::sha1Encoded(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(util::sha1Encoded(std::vector<char>()), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(util::sha1Encoded("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(util::sha1Encoded(kTwoBlockMessage), "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");

    const std::pair<int, const char*> boundaries[] = {
        {55, "8AE2D46729CFE68FF927AF5EEC9C7D1B66D65AC2"}, {56, "636E2EC698DAC903498E648BD2F3AF641D3C88CB"},
        {63, "6D942DA0C4392B123528F2905C713A3CE28364BD"}, {64, "C6138D514FFA2135BFCE0ED0B8FAC65669917EC7"},
        {65, "69BD728AD6E13CD76FF19751FDE427B00E395746"},
    };
    for (const auto& b : boundaries)
    {
        const std::string bytes = counting(b.first);
        EXPECT_EQ(util::sha1Encoded(bytes), b.second) << b.first;
        EXPECT_EQ(util::sha1Encoded(std::vector<char>(bytes.begin(), bytes.end())), b.second) << b.first;
    }
}

TEST(UtilDigest, Sha256AtOnceByteByByteAndReused)
{
    util::Sha256Context context;
    util::sha256Update(context, reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(sha256Hex(context), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // The same context, after sha256Final, without a new init.
    for (const char* c = "abc"; *c != '\0'; ++c)
        util::sha256Update(context, reinterpret_cast<const uint8_t*>(c), 1);
    EXPECT_EQ(sha256Hex(context), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    util::sha256Update(context, reinterpret_cast<const uint8_t*>(kTwoBlockMessage), 56);
    EXPECT_EQ(sha256Hex(context), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");

    const std::pair<int, const char*> boundaries[] = {
        {55, "463eb28e72f82e0a96c0a4cc53690c571281131f672aa229e0d45ae59b598b59"},
        {56, "da2ae4d6b36748f2a318f23e7ab1dfdf45acdc9d049bd80e59de82a60895f562"},
        {63, "29af2686fd53374a36b0846694cc342177e428d1647515f078784d69cdb9e488"},
        {64, "fdeab9acf3710362bd2658cdc9a29e8f9c757fcf9811603a8c447cd1d9151108"},
        {65, "4bfd2c8b6f1eec7a2afeb48b934ee4b2694182027e6d0fc075074f2fabb31781"},
    };
    for (const auto& b : boundaries)
    {
        const std::string bytes = counting(b.first);
        util::sha256Init(context);
        for (char c : bytes)
            util::sha256Update(context, reinterpret_cast<const uint8_t*>(&c), 1);
        EXPECT_EQ(sha256Hex(context), b.second) << b.first;
    }
}

TEST(UtilDigest, Sha1InPiecesMatchesTheWholeAndTheContextIsReused)
{
    util::Sha1Context context;
    for (int length : {0, 3, 64, 200})
    {
        const std::string bytes = counting(length);
        for (size_t at = 0; at < bytes.size(); at += 7)
            util::sha1Update(context, reinterpret_cast<const uint8_t*>(bytes.data()) + at,
                             std::min<size_t>(7, bytes.size() - at));
        uint8_t digest[20];
        util::sha1Final(context, digest);
        EXPECT_EQ(util::encodeHex(std::string(reinterpret_cast<const char*>(digest), 20)), util::sha1Encoded(bytes))
            << length;
    }
}
