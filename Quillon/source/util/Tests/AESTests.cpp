#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillon/source/util/AES.h"
#include "Quillon/source/util/AESImpl.h"
#include "Quillon/source/util/BaseN.h"

using util::AES;
using Bytes = std::vector<unsigned char>;

namespace {

Bytes fromHex(const std::string& hex)
{
    std::string upper = hex;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string bytes = util::decodeHex(upper);
    return Bytes(bytes.begin(), bytes.end());
}

Bytes counting(size_t length)
{
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

std::string errorOf(const Bytes& key, AES::KeyLengthBits length)
{
    try
    {
        AES aes(key, length, AES::PAD_MODE_PKCS7);
    }
    catch (const lang::Exception& e)
    {
        return e.what();
    }
    return "no exception";
}

}

TEST(UtilAES, KnownAnswersForThreeKeyLengths)
{
    const Bytes plain = fromHex("00112233445566778899aabbccddeeff");
    const std::pair<size_t, const char*> cases[] = {
        {16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {32, "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& c : cases)
    {
        AES aes(counting(c.first), AES::KEY_LENGTH_BITS_FROM_KEY, AES::PAD_MODE_NOPAD);
        Bytes cipher;
        aes.encrypt(plain, cipher);
        EXPECT_EQ(cipher, fromHex(c.second)) << c.first;
        Bytes back;
        EXPECT_TRUE(aes.decrypt(cipher, back));
        EXPECT_EQ(back, plain);
    }
}

TEST(UtilAES, PaddingLengths)
{
    const Bytes key = counting(32);
    AES::Impl impl(key, AES::KEY_LENGTH_BITS_256, AES::PAD_MODE_PKCS7);
    const std::pair<size_t, size_t> lengths[] = {{0, 16}, {15, 16}, {16, 32}, {17, 32}};
    for (const auto& l : lengths)
    {
        const Bytes input = counting(l.first);
        Bytes output;
        impl.encrypt(input.data(), input.data() + input.size(), output);
        EXPECT_EQ(output.size(), l.second) << l.first;
        Bytes back;
        ASSERT_TRUE(impl.decrypt(output.data(), output.data() + output.size(), back));
        EXPECT_EQ(back, input);
    }

    AES aes(key, AES::KEY_LENGTH_BITS_FROM_KEY, AES::PAD_MODE_PKCS7);
    Bytes untouched{1, 2, 3};
    aes.encrypt(Bytes(), untouched);
    EXPECT_EQ(untouched, (Bytes{1, 2, 3}));
    EXPECT_TRUE(aes.decrypt(Bytes(), untouched));
    EXPECT_EQ(untouched, (Bytes{1, 2, 3}));

    AES noPad(key, AES::KEY_LENGTH_BITS_FROM_KEY, AES::PAD_MODE_NOPAD);
    Bytes out;
    try
    {
        noPad.encrypt(counting(15), out);
        FAIL();
    }
    catch (const lang::Exception& e)
    {
        EXPECT_STREQ(e.what(), "Encryption with PadMode = PAD_MODE_NOPAD requires input size to be multiple of BLOCK_SIZE");
    }
}

TEST(UtilAES, RandomPaddingDiffersAndBothPaddingsDecryptEitherWay)
{
    const Bytes key = counting(16);
    AES iso(key, AES::KEY_LENGTH_BITS_128, AES::PAD_MODE_ISO10126);
    AES pkcs(key, AES::KEY_LENGTH_BITS_128, AES::PAD_MODE_PKCS7);
    const Bytes input{'{', '}'};
    Bytes first;
    Bytes second;
    iso.encrypt(input, first);
    iso.encrypt(input, second);
    EXPECT_NE(first, second);
    Bytes back;
    ASSERT_TRUE(pkcs.decrypt(first, back));
    EXPECT_EQ(back, input);
    ASSERT_TRUE(iso.decrypt(second, back));
    EXPECT_EQ(back, input);
}

TEST(UtilAES, LenientDecryptionChecksOnlyTheLastByte)
{
    const Bytes key = counting(16);
    AES raw(key, AES::KEY_LENGTH_BITS_128, AES::PAD_MODE_NOPAD);
    AES padded(key, AES::KEY_LENGTH_BITS_128, AES::PAD_MODE_PKCS7);

    Bytes output{9, 9};
    EXPECT_FALSE(padded.decrypt(counting(17), output));
    EXPECT_EQ(output, (Bytes{9, 9}));
    EXPECT_FALSE(raw.decrypt(counting(17), output));

    auto encryptBlock = [&raw](unsigned char last) {
        Bytes block(16, 'x');
        block[15] = last;
        Bytes cipher;
        raw.encrypt(block, cipher);
        return cipher;
    };
    ASSERT_TRUE(padded.decrypt(encryptBlock(0), output));
    EXPECT_EQ(output.size(), 16u);  // a last byte of 0 removes nothing
    ASSERT_TRUE(padded.decrypt(encryptBlock(16), output));
    EXPECT_TRUE(output.empty());
    EXPECT_FALSE(padded.decrypt(encryptBlock(0x11), output));
    EXPECT_EQ(output.size(), 16u);  // the unpadded decryption stays
}

TEST(UtilAES, WrongKeyLengthsAreRefused)
{
    EXPECT_EQ(errorOf(counting(20), AES::KEY_LENGTH_BITS_FROM_KEY), "Key length (20) is not either 16, 24 or 32 octets");
    EXPECT_EQ(errorOf(counting(16), AES::KEY_LENGTH_BITS_256), "Invalid key length for decrypter: 16, expected: 32");
    EXPECT_EQ(errorOf(counting(24), AES::KEY_LENGTH_BITS_128), "Invalid key length for decrypter: 24, expected: 16");
    EXPECT_EQ(errorOf(counting(16), static_cast<AES::KeyLengthBits>(4)), "Unexpected KeyLengthBits value");
}

TEST(UtilAES, InputAndOutputMayBeTheSameVector)
{
    AES aes(counting(32), AES::KEY_LENGTH_BITS_FROM_KEY, AES::PAD_MODE_PKCS7);
    Bytes data = counting(40);
    aes.encrypt(data, data);
    EXPECT_EQ(data.size(), 48u);
    ASSERT_TRUE(aes.decrypt(data, data));
    EXPECT_EQ(data, counting(40));
}
