#pragma once
// The kit's byte stream: cooking writes collision meshes into one, the SDK
// reads them back from it. Every typed read and store goes through
// readBuffer or storeBuffer with the value's size, so an implementation
// only has to bound those two.

#include <cstdint>

namespace physics3d
{
class Stream
{
public:
    virtual ~Stream() = default;

    uint8_t readByte();
    uint16_t readWord();
    uint32_t readDword();
    float readFloat();
    double readDouble();
    // Reads nothing, and leaves the destination as it was, when the data
    // runs out; the typed reads then give 0.
    virtual void readBuffer(void* destination, uint32_t size) = 0;

    Stream& storeByte(uint8_t value);
    Stream& storeWord(uint16_t value);
    Stream& storeDword(uint32_t value);
    Stream& storeFloat(float value);
    Stream& storeDouble(double value);
    virtual Stream& storeBuffer(const void* source, uint32_t size) = 0;
};
}
