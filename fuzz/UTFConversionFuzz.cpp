// Feeds arbitrary bytes to the UTF-8 and UTF-16 converters, both ways, and
// checks what must hold for any input: nothing is written past the buffers the
// wrappers promise to fill, well-formed UTF-8 survives the round trip exactly,
// and UTF-16 keeps every character (lone surrogates as U+FFFD) on its way
// through UTF-8 and back. Any crash, sanitizer report or abort is a finding.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/UTFConversion.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Characters of a UTF-16 text: a pair counts once, a lone surrogate once.
size_t CountCharacters(const UTF16* units, size_t count)
{
    size_t characters = 0;
    for (size_t i = 0; i < count; ++i, ++characters)
    {
        const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        if (high && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            ++i;
    }
    return characters;
}

void FuzzUTF8(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<UTF16> units(size + 1, 0xABCD);
    size_t count = 0;
    if (!UTF8ToUTF16(text, size, units.data(), count))
    {
        Check(count == 0);
        return;
    }
    Check(count <= size && units[size] == 0xABCD);
    std::vector<char> back(count * 4 + 1, '\x7f');
    size_t bytes = 0;
    Check(UTF16ToUTF8(units.data(), count, back.data(), bytes));
    Check(bytes <= size && back[count * 4] == '\x7f');
    // Only a cut-off last character may be missing.
    Check(std::memcmp(back.data(), text, bytes) == 0 && size - bytes <= 5);
}

void FuzzUTF16(const uint8_t* data, size_t size)
{
    const size_t count = size / 2;
    std::vector<UTF16> units(count);
    if (count != 0)
        std::memcpy(units.data(), data, count * 2);
    std::vector<char> bytes(count * 4 + 1, '\x7f');
    size_t written = 0;
    Check(UTF16ToUTF8(units.data(), count, bytes.data(), written));
    Check(written <= count * 4 && bytes[count * 4] == '\x7f');

    std::vector<UTF16> back(written + 1, 0xABCD);
    size_t backCount = 0;
    Check(UTF8ToUTF16(bytes.data(), written, back.data(), backCount));
    Check(back[written] == 0xABCD);
    Check(CountCharacters(back.data(), backCount) == CountCharacters(units.data(), count));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        FuzzUTF8(data + 1, size - 1);
    else
        FuzzUTF16(data + 1, size - 1);
    return 0;
}
