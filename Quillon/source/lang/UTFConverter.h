#pragma once
// Reads and writes one code point at a time in a Unicode encoding. Decoding is
// lenient: continuation bytes, overlong forms and surrogates are not checked.

#include <cstdint>
#include <string>

#include "Quillon/source/lang/Object.h"

namespace lang {

class Converter : public Object
{
public:
    // Reads one code point; `consumed` is the bytes used, or to skip on failure.
    virtual bool decode(const uint8_t* begin, const uint8_t* end, int32_t& consumed, int32_t& codePoint) const = 0;
    // Writes one code point; `written` is 0 on failure.
    virtual bool encode(uint8_t* begin, uint8_t* end, int32_t& written, int32_t codePoint) const = 0;
};

class UTFConverter : public Converter
{
public:
    enum Kind : int32_t
    {
        ASCII = 1,
        UTF8 = 2,
        UTF16 = 3,  // machine order, stored as UTF16LE
        UTF16BE = 4,
        UTF16LE = 5,
        UTF32 = 6,  // machine order, stored as UTF32LE
        UTF32BE = 7,
        UTF32LE = 8,
    };

    // Any other kind decodes and encodes nothing.
    explicit UTFConverter(int32_t kind);

    bool decode(const uint8_t* begin, const uint8_t* end, int32_t& consumed, int32_t& codePoint) const override;
    bool encode(uint8_t* begin, uint8_t* end, int32_t& written, int32_t codePoint) const override;

    int32_t getKind() const { return m_kind; }

private:
    int32_t m_kind;
};

// The UTF-8 decoding step on its own, for callers that walk text byte by byte.
bool decodeUTF8(const uint8_t* begin, const uint8_t* end, int32_t& consumed, int32_t& codePoint);

// Whether text is well-formed UTF-8, strictly: every continuation byte in place and
// no overlong form, surrogate or value past U+10FFFF.
bool isValidUTF8(const std::string& text);

}
