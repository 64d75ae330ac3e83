#pragma once
// UTF-8 and UTF-16 conversion. Engine strings are UTF-8; script strings and
// some platform text are UTF-16.
//
// The lenient forms replace what the other encoding cannot carry with U+FFFD
// (unpaired surrogates, code points past U+10FFFF) and go on, so one bad unit
// never costs the rest of the text. Malformed UTF-8 always stops a conversion.
//
// The converters advance both cursors as they go, so a caller can resume:
// on every stop the source cursor rests at the start of the unconverted sequence.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef uint8_t UTF8;
typedef uint16_t UTF16;

enum UTFConversionResult
{
    kConversionOK = 0,
    // The source ends inside a sequence; the whole-text wrappers count it as done.
    kSourceExhausted = 1,
    kTargetExhausted = 2,
    kSourceIllegal = 3,
};

UTFConversionResult ConvertUTF8ToUTF16(const UTF8*& sourceStart, const UTF8* sourceEnd, UTF16*& targetStart,
                                       UTF16* targetEnd, bool lenient);
UTFConversionResult ConvertUTF16ToUTF8(const UTF16*& sourceStart, const UTF16* sourceEnd, UTF8*& targetStart,
                                       UTF8* targetEnd, bool lenient);

// Lenient. utf16Buffer holds length units. False with outCount 0 when the source
// is malformed; otherwise true with the units written (a cut-off last character is dropped).
bool UTF8ToUTF16(const char* utf8, size_t length, UTF16* utf16Buffer, size_t& outCount);
// Sizes the array to the text's byte length, converts, and shrinks it to the units produced.
void UTF8StringToUTF16Array(const std::string& text, std::vector<UTF16>& array);
// Lenient. utf8Buffer holds count * 4 bytes. A high surrogate that ends the text is
// written as U+FFFD too. False with outBytes 0 only when the conversion fails.
bool UTF16ToUTF8(const UTF16* utf16, size_t count, char* utf8Buffer, size_t& outBytes);
