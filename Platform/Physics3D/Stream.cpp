/*
 * Builds the typed reads and stores on readBuffer and storeBuffer. Values pass as they lie in
 * memory, with no byte swapping, so a stream keeps the byte order of the machine that wrote it.
 */
#include "Platform/Physics3D/Stream.h"

namespace physics3d
{
namespace
{
template <class T>
T ReadValue(Stream& stream)
{
    // Zeroed first because readBuffer may leave it untouched; otherwise a short read would return
    // an indeterminate value.
    T value{};
    stream.readBuffer(&value, sizeof value);
    return value;
}
}

uint8_t Stream::readByte()
{
    return ReadValue<uint8_t>(*this);
}

uint16_t Stream::readWord()
{
    return ReadValue<uint16_t>(*this);
}

uint32_t Stream::readDword()
{
    return ReadValue<uint32_t>(*this);
}

float Stream::readFloat()
{
    return ReadValue<float>(*this);
}

double Stream::readDouble()
{
    return ReadValue<double>(*this);
}

Stream& Stream::storeByte(uint8_t value)
{
    return storeBuffer(&value, sizeof value);
}

Stream& Stream::storeWord(uint16_t value)
{
    return storeBuffer(&value, sizeof value);
}

Stream& Stream::storeDword(uint32_t value)
{
    return storeBuffer(&value, sizeof value);
}

Stream& Stream::storeFloat(float value)
{
    return storeBuffer(&value, sizeof value);
}

Stream& Stream::storeDouble(double value)
{
    return storeBuffer(&value, sizeof value);
}
}
