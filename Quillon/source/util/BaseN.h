#pragma once
// Bytes to text and back: units of InBytes bytes written as OutChars
// characters of one fixed alphabet. Two codecs exist: upper-case hexadecimal
// and URL-safe base 64. Decoding skips spaces and line breaks, takes "=" as the
// end of a unit and does not require padding.

#include <cstdint>
#include <iterator>
#include <string>

namespace util {

template <int InBytes, int OutChars>
class BaseN
{
public:
    // Bits carried by one character.
    static const int sm_encodedBlockSize = InBytes * 8 / OutChars;

    struct Unit
    {
        int32_t bitCount;
        uint64_t bits;  // right-aligned
    };

    using Output = std::back_insert_iterator<std::string>;

    explicit BaseN(const std::string& alphabet);

    // Appends the unit's characters, padded with "=" to OutChars.
    Output encodeUnit(Output out, const Unit& unit) const;
    // Reads the next unit; throws lang::Exception for a character outside the alphabet.
    Unit getEncodedUnit(const char*& position, const char* end) const;

    std::string encode(const std::string& bytes) const;
    std::string decode(const std::string& text) const;

private:
    std::string m_alphabet;
    int32_t m_decodeTable[256];
};

extern const BaseN<1, 2> hexCodec;
extern const BaseN<3, 4> base64UrlCodec;

// Upper-case only; lower-case digits are refused.
std::string encodeHex(const std::string& bytes);
std::string decodeHex(const std::string& text);
// "-" and "_" for 62 and 63, "=" padding.
std::string encodeBase64Url(const std::string& bytes);
std::string decodeBase64Url(const std::string& text);

}
