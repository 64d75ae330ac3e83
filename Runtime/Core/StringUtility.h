#pragma once
// Byte-string helpers: comparison, number conversion, formatting, hex
// encoding, ASCII case folding and splitting. Only 'A' to 'Z' are folded.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The first strlen(prefix) bytes of text equal prefix.
bool BeginsWith(const char* text, const char* prefix);
// Difference of the first differing (folded) bytes as signed chars; 0 when equal.
int StrICmp(const char* a, const char* b);
int StrCmp(const char* a, const char* b);

int64_t StringToInt(const char* text);
std::string IntToString(int value);
// Optional sign, digits, optional '.' and digits; no exponent. outLength,
// when given, receives the number of characters consumed.
float StringToFloat(const char* text, int* outLength = nullptr);

// Results longer than 10,239 characters are cut.
std::string FormatStringV(const char* format, va_list args);
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string ConcatCStrings(const char* a, const char* b);
std::string StringPlusCString(const std::string& text, const char* suffix);

// Two characters per byte, high nibble first; not validated.
void HexToBytes(const char* text, size_t byteCount, uint8_t* out);
// Lower-case digits, high nibble first.
std::string BytesToHex(const void* bytes, size_t count);

std::string ToLowerCopy(const std::string& text);
void ToLowerInPlace(std::string& text);
// The parts between separators; empty parts are dropped.
std::vector<std::string> SplitString(const std::string& text, char separator);
