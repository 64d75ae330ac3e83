/*
 * Packs a message's parameter into a 64-bit field next to its type tag, and unpacks floats again.
 * Nothing is converted on reading, so the receiver must use the getter that matches the type.
 */
#include "Runtime/Objects/MessageData.h"

#include <cstring>

MessageData MessageData::FromInt(int value)
{
    MessageData message;
    message.type = kIntMessageParameter;
    // Going through uint32_t avoids sign extension: -1 is stored as 0xFFFFFFFF with the upper half
    // zero, and GetInt turns it back into -1.
    message.data = static_cast<uint32_t>(value);
    return message;
}

MessageData MessageData::FromBool(bool value)
{
    MessageData message;
    message.type = kBoolMessageParameter;
    message.data = value ? 1 : 0;
    return message;
}

MessageData MessageData::FromFloat(float value)
{
    MessageData message;
    message.type = kFloatMessageParameter;
    uint32_t bits;
    // Copies the bit pattern instead of converting the value: 1.0f is stored as 0x3F800000, and
    // GetFloat reverses this exactly.
    std::memcpy(&bits, &value, sizeof(bits));
    message.data = bits;
    return message;
}

MessageData MessageData::FromObject(Object* object, int type)
{
    MessageData message;
    message.type = type;
    message.data = reinterpret_cast<uintptr_t>(object);
    return message;
}

MessageData MessageData::FromPointer(const void* pointer, int type)
{
    MessageData message;
    message.type = type;
    message.data = reinterpret_cast<uintptr_t>(pointer);
    return message;
}

float MessageData::GetFloat() const
{
    uint32_t bits = static_cast<uint32_t>(data);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
