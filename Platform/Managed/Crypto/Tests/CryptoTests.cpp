/*
 * Checks the hashes, PBKDF2 and AES against fixed vectors, round trips and the exceptions expected
 * for bad input. Small helpers turn hex and text into managed arrays and back, so expected values
 * can stand as literals. The AES tests set key, IV, mode and padding on an Aes object and then ask
 * it for a new encryptor or decryptor for each message.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Crypto/Aes.h"
#include "Platform/Managed/Crypto/HashAlgorithm.h"
#include "Platform/Managed/Crypto/Rfc2898DeriveBytes.h"
#include "Platform/Managed/Managed.h"
#include "TestSupport/ManagedExceptions.h"

using namespace managed;

namespace cryptotest {
// Two lowercase digits per byte, high half first, so 0x0a becomes "0a" and the text compares
// directly with the lowercase literals.
std::string Hex(const Ref<ByteArray>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : *bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

Ref<ByteArray> FromHex(std::string_view hex) {
    std::string bytes;
    // Each pair of digits is parsed as base 16, so "ba" gives 186. The i + 1 bound keeps substr on
    // whole pairs and also handles an empty string without wrapping.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return NewByteArray(bytes);
}

Ref<ByteArray> Bytes(std::string_view text) { return NewByteArray(text); }

// Runs a whole message through a transform in a single final call.
Ref<ByteArray> Transform(const Ref<ICryptoTransform>& transform, const Ref<ByteArray>& data) {
    return transform->TransformFinalBlock(data, 0, data->GetLength());
}
}  // namespace cryptotest
using namespace cryptotest;

// Every case runs twice, over the whole array and over a range inside a larger one, so an ignored
// offset or count shows up as a wrong digest.
TEST(CryptoTest, HashesAndHmacsMatchPublishedVectors) {
    struct Case {
        Ref<HashAlgorithm> hash;
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {MD5::Create(), "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {MD5::Create(), "", "d41d8cd98f00b204e9800998ecf8427e"},
        {SHA1::Create(), "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {SHA256::Create(), "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {New<HMACSHA1>(Bytes("Jefe")), "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {New<HMACSHA256>(Bytes("Jefe")), "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(c.hash->ComputeHash(Bytes(c.input))), c.digest) << c.hash->GetClass()->GetName();
        // For "abc" the buffer is "xxabcy" and the range starts at 2 with 3 bytes; for the empty
        // input it is "xxy" with a count of 0, which must be accepted.
        EXPECT_EQ(Hex(c.hash->ComputeHash(Bytes("xx" + c.input + "y"), 2, static_cast<int32_t>(c.input.size()))), c.digest)
            << "a range of a buffer";
    }
    Ref<SHA1> sha1 = SHA1::Create();
    EXPECT_EQ(sha1->get_HashSize(), 160);
    EXPECT_MANAGED_THROW(sha1->ComputeHash(nullptr), ArgumentNullException);
    // Two bytes from index 2 would need four, and the array has three.
    EXPECT_MANAGED_THROW(sha1->ComputeHash(Bytes("abc"), 2, 2), ArgumentException);
    EXPECT_MANAGED_THROW(New<HMACSHA1>()->ComputeHash(Bytes("a")), CryptographicException) << "no key";
}

TEST(CryptoTest, Pbkdf2HmacSha1) {
    Ref<Rfc2898DeriveBytes> derive = New<Rfc2898DeriveBytes>(String::FromUtf8("passwordPASSWORDpassword"),
                                                             Bytes("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096);
    // SHA-1 gives 20 bytes per PBKDF2 block, so 25 bytes take in a second block and cut it after
    // 5.
    EXPECT_EQ(Hex(derive->GetBytes(25)), "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");

    // Thirteen bytes satisfies the 8-byte minimum for a salt.
    Ref<ByteArray> salt = Bytes("thirteenbytes");
    Ref<ByteArray> whole = New<Rfc2898DeriveBytes>(String::FromUtf8("secret"), salt, 1000)->GetBytes(48);
    Ref<Rfc2898DeriveBytes> stream = New<Rfc2898DeriveBytes>(String::FromUtf8("secret"), salt, 1000);
    // The two reads are separate statements because each advances the stream, and the operands of
    // a single + could be evaluated in either order. The split at 32 falls inside the second
    // 20-byte block, so the stream must resume in mid-block.
    std::string first = Hex(stream->GetBytes(32));
    std::string second = Hex(stream->GetBytes(16));
    EXPECT_EQ(first + second, Hex(whole)) << "one continuous stream";
    EXPECT_EQ(New<Rfc2898DeriveBytes>(String::FromUtf8(""), salt, 1)->GetBytes(4)->GetLength(), 4) << "empty password is valid";

    // The typed null selects the string constructor, whose null must survive the hand-over to the
    // byte-array one.
    EXPECT_MANAGED_THROW(New<Rfc2898DeriveBytes>(Ref<String>(), salt, 1000), ArgumentNullException);
    EXPECT_MANAGED_THROW(New<Rfc2898DeriveBytes>(String::FromUtf8("p"), Bytes("short"), 1000), ArgumentException);
    EXPECT_MANAGED_THROW(New<Rfc2898DeriveBytes>(String::FromUtf8("p"), salt, 0), ArgumentOutOfRangeException);
    EXPECT_MANAGED_THROW(stream->GetBytes(0), ArgumentOutOfRangeException);
}

TEST(CryptoTest, Aes256ManyBlocksInEitherModeAtAnOffset) {
    // Four-block published vectors; then padded texts of many blocks deciphered from inside a
    // larger buffer, so that the last block's chaining and the offset both matter.
    struct Case {
        CipherMode mode;
        const char* cipher;
    };
    const Case cases[] = {
        {CipherMode::CBC, "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                          "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
        {CipherMode::ECB, "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
                          "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
    };
    // Sixty-four bytes are exactly four AES blocks, which lets the vectors run with no padding.
    const Ref<ByteArray> plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                         "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    for (const Case& c : cases) {
        Ref<Aes> aes = Aes::Create();
        aes->set_Key(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"));
        // The IV is set for both cases, though ECB by definition makes no use of one.
        aes->set_IV(FromHex("000102030405060708090a0b0c0d0e0f"));
        aes->set_Mode(c.mode);
        aes->set_Padding(PaddingMode::None);
        EXPECT_EQ(Hex(Transform(aes->CreateEncryptor(), plain)), c.cipher);
        EXPECT_EQ(Hex(Transform(aes->CreateDecryptor(), FromHex(c.cipher))), Hex(plain));
        aes->set_Padding(PaddingMode::PKCS7);
        // The lengths sit just below, on and above block boundaries: with PKCS7, 31 bytes become
        // 32, 32 and 33 become 48, 64 become 80 and 1000 become 1008.
        for (std::size_t length : {31u, 32u, 33u, 64u, 1000u}) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
            const std::string sealed(BytesOf(Transform(aes->CreateEncryptor(), Bytes(text))));
            // "head" puts the ciphertext at offset 4, and "tail" makes a decryptor that reads past
            // the given count fail.
            const Ref<ByteArray> framed = Bytes("head" + sealed + "tail");
            const Ref<ByteArray> opened =
                aes->CreateDecryptor()->TransformFinalBlock(framed, 4, static_cast<int32_t>(sealed.size()));
            EXPECT_EQ(BytesOf(opened), text) << static_cast<int>(c.mode) << " " << length;
        }
    }
}

TEST(CryptoTest, Aes256CbcVectorsRoundTripAndFailures) {
    Ref<Aes> aes = Aes::Create();
    aes->set_Key(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"));
    aes->set_IV(FromHex("000102030405060708090a0b0c0d0e0f"));
    aes->set_Padding(PaddingMode::None);
    // The mode is never set here, so matching the first block of the CBC vector also shows that a
    // new Aes starts in CBC.
    EXPECT_EQ(Hex(Transform(aes->CreateEncryptor(), FromHex("6bc1bee22e409f96e93d7e117393172a"))), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    aes->set_Padding(PaddingMode::PKCS7);

    // PKCS7 always adds at least one byte: 0 and 15 bytes become 16, 16 and 17 become 32, and 100
    // become 112.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
        Ref<ByteArray> plain = NewByteArray(std::string(length, 'p'));
        Ref<ByteArray> cipher = Transform(aes->CreateEncryptor(), plain);
        EXPECT_EQ(cipher->GetLength(), static_cast<int32_t>((length / 16 + 1) * 16)) << "padding to the next block";
        EXPECT_EQ(BytesOf(Transform(aes->CreateDecryptor(), cipher)), BytesOf(plain));
    }

    Ref<ByteArray> cipher = Transform(aes->CreateEncryptor(), Bytes("the save file body"));
    Ref<Aes> wrong = Aes::Create();
    wrong->set_Key(FromHex("00000000000000000000000000000000000000000000000000000000000000ff"));
    // Sharing the IV leaves the key as the only difference between the two objects.
    wrong->set_IV(aes->get_IV());
    // A wrong key is noticed only through the padding it garbles. Random garbage can look like
    // valid padding now and then, so this relies on the fixed key, IV and text; changing any of
    // them could make the expectation fail.
    EXPECT_MANAGED_THROW(Transform(wrong->CreateDecryptor(), cipher), CryptographicException);
    // The 18-byte text encrypts to 32 bytes, so one byte less is no longer a whole number of
    // blocks.
    EXPECT_MANAGED_THROW(aes->CreateDecryptor()->TransformFinalBlock(cipher, 0, cipher->GetLength() - 1), CryptographicException)
        << "truncated";
    EXPECT_MANAGED_THROW(aes->CreateDecryptor()->TransformFinalBlock(cipher, 0, 0), CryptographicException) << "empty";
    Ref<ByteArray> corrupt = NewByteArray(BytesOf(cipher));
    // The change is made in a copy, since cipher is used again below. Altering one byte scrambles
    // its whole block on decryption, and with it the padding.
    corrupt->Data()[corrupt->GetLength() - 1] ^= 0x5A;
    EXPECT_MANAGED_THROW(Transform(aes->CreateDecryptor(), corrupt), CryptographicException) << "corrupt last block";
    EXPECT_MANAGED_THROW(aes->set_Key(Bytes("short")), CryptographicException);
    EXPECT_MANAGED_THROW(aes->set_IV(Bytes("short")), CryptographicException);
    // Starting at 5 with the full length as count runs 5 bytes past the end, which is an argument
    // error and not a cryptographic one.
    EXPECT_MANAGED_THROW(aes->CreateEncryptor()->TransformFinalBlock(cipher, 5, cipher->GetLength()), ArgumentException);
    aes->set_Padding(PaddingMode::None);
    // Without padding the 11 bytes cannot fill a block.
    EXPECT_MANAGED_THROW(Transform(aes->CreateEncryptor(), Bytes("not a block")), CryptographicException);

    Ref<Aes> fresh = Aes::Create();
    EXPECT_EQ(fresh->get_Key()->GetLength(), 32) << "a new object has a random 256-bit key";
    EXPECT_NE(Hex(fresh->get_Key()), Hex(Aes::Create()->get_Key()));
}
