/*
 * Makes 128-bit identifiers from bytes or OS randomness and turns them into text. MakeRandomGUID
 * fills sixteen bytes through FillRandomBytes and packs them with GUIDFromBytes. GUIDToString
 * reads each word from its lowest bits up, so the text keeps the order of the input bytes.
 */
#include "Runtime/Core/GUID.h"

#include <cerrno>
#include <cstdio>
#include <sys/random.h>

#include "Runtime/Core/Log.h"

namespace guiddetail
{
bool FillRandomBytes(uint8_t* out, size_t count)
{
    size_t filled = 0;
    while (filled < count)
    {
        ssize_t got = getrandom(out + filled, count - filled, 0);
        if (got < 0)
        {
            // A signal may interrupt the call; that is retried, while other errors fall through to
            // the device file, which refills the buffer from its start.
            if (errno == EINTR)
                continue;
            break;
        }
        filled += (size_t)got;
    }
    if (filled == count)
        return true;

    FILE* device = fopen("/dev/urandom", "rb");
    if (device == nullptr)
        return false;
    bool ok = fread(out, 1, count, device) == count;
    fclose(device);
    return ok;
}
}

GUID GUIDFromBytes(const uint8_t bytes[16])
{
    GUID guid;
    for (int word = 0; word < 4; ++word)
    {
        const uint8_t* p = bytes + word * 4;
        guid.data[word] = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
    }
    return guid;
}

GUID MakeRandomGUID()
{
    uint8_t bytes[16] = {};
    if (!guiddetail::FillRandomBytes(bytes, sizeof(bytes)))
        ErrorString("Failed to read random bytes for a GUID");
    return GUIDFromBytes(bytes);
}

std::string GUIDToString(const GUID& guid)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int word = 0; word < 4; ++word)
    {
        uint32_t value = guid.data[word];
        // A first byte of 0x1F sits in the lowest bits of word 0, so the text begins with "f1".
        for (int nibble = 0; nibble < 8; ++nibble)
            text[word * 8 + nibble] = kDigits[(value >> (nibble * 4)) & 0xF];
    }
    return text;
}
