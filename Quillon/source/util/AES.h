#pragma once
// AES-CBC with an all-zero initialisation vector and one of three paddings.
// Decryption is lenient: only the last byte's value is checked, so text padded
// in either padding mode decrypts in either. The caller supplies the key.

#include <vector>

#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Throwable.h"

namespace util {

class AES : public lang::Object
{
public:
    enum KeyLengthBits
    {
        KEY_LENGTH_BITS_FROM_KEY = 0,  // 16, 24 or 32 bytes
        KEY_LENGTH_BITS_128 = 1,
        KEY_LENGTH_BITS_192 = 2,
        KEY_LENGTH_BITS_256 = 3,
    };

    enum PadMode
    {
        PAD_MODE_PKCS7 = 0,     // p bytes holding p
        PAD_MODE_ISO10126 = 1,  // p - 1 random bytes, then p
        PAD_MODE_NOPAD = 2,     // whole blocks only
    };

    class Impl;

    // Throws lang::Exception for a key of the wrong length.
    AES(const std::vector<unsigned char>& key, KeyLengthBits keyLength, PadMode padMode);
    ~AES() override;

    // Replaces the output with the ciphertext; an empty input leaves it alone.
    void encrypt(const std::vector<unsigned char>& input, std::vector<unsigned char>& output);
    // Replaces the output with the plaintext. False for a length that is not a
    // whole number of blocks (output untouched) or a last byte above 16.
    bool decrypt(const std::vector<unsigned char>& input, std::vector<unsigned char>& output);

private:
    lang::Ptr<Impl> m_impl;
};

}
