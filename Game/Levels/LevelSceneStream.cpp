/*
 * Reads a level scene file front to back through one moving position over a shared byte array. The
 * typed reads all get their bytes from Take, which checks the remainder and then advances, so
 * values have to be asked for in file order and cannot be read twice. Wider numbers are assembled
 * from single bytes, which makes the result independent of the processor's byte order.
 */
#include "Game/Levels/LevelSceneStream.h"

#include <cstring>

#include "Platform/Managed/StandardExceptions.h"

namespace Game
{
LevelSceneStream::LevelSceneStream(managed::Ref<managed::Array<uint8_t>> bytes) : m_Bytes(std::move(bytes))
{
    // A null array counts as an empty file, so the first read throws instead of reaching for data.
    m_Size = m_Bytes ? static_cast<size_t>(m_Bytes->GetLength()) : 0;
}

const uint8_t* LevelSceneStream::Take(size_t count)
{
    // Comparing with what remains, rather than adding count to the position, keeps a huge count
    // from overflowing the check.
    if (count > Remaining())
        managed::Throw<managed::EndOfStreamException>("level scene file ends early at byte " + std::to_string(m_Position));
    const uint8_t* at = m_Bytes->Data() + m_Position;
    m_Position += count;
    return at;
}

uint8_t LevelSceneStream::Byte() { return *Take(1); }

int16_t LevelSceneStream::Int16()
{
    const uint8_t* at = Take(2);
    // The low byte comes first: 34 12 gives 0x1234, and FE FF gives -2 through the signed cast.
    return static_cast<int16_t>(at[0] | (at[1] << 8));
}

uint32_t LevelSceneStream::UInt32()
{
    const uint8_t* at = Take(4);
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

int32_t LevelSceneStream::Int32() { return static_cast<int32_t>(UInt32()); }

float LevelSceneStream::Float()
{
    const uint32_t bits = UInt32();
    float value;
    // Copying the bits avoids an aliasing violation; the bytes 00 00 80 3F become 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

ZelvoEngine::Vector2 LevelSceneStream::ReadVector2()
{
    // C++ leaves the evaluation order of arguments open, so x is read in a statement of its own
    // before y.
    const float x = Float();
    return ZelvoEngine::Vector2(x, Float());
}

ZelvoEngine::Vector3 LevelSceneStream::ReadVector3()
{
    const float x = Float();
    const float y = Float();
    return ZelvoEngine::Vector3(x, y, Float());
}

managed::Ref<managed::String> LevelSceneStream::String()
{
    uint32_t length = 0;
    for (int shift = 0;; shift += 7)
    {
        // Five groups, at shifts 0 to 28, cover 32 bits; a sixth is refused before its byte is
        // read.
        if (shift > 28)
            managed::Throw<managed::FormatException>("level scene file has a malformed string length");
        const uint8_t part = Byte();
        // Low groups come first: AC 02 gives 44 + (2 << 7) = 300.
        length |= static_cast<uint32_t>(part & 0x7f) << shift;
        if ((part & 0x80) == 0)
            break;
    }
    if (length > Remaining())
        managed::Throw<managed::EndOfStreamException>("level scene file ends inside a string");
    const uint8_t* at = Take(length);
    return managed::String::FromUtf8(std::string_view(reinterpret_cast<const char*>(at), length));
}

managed::Ref<managed::Array<uint8_t>> LevelSceneStream::Bytes(int32_t count)
{
    CheckCount(count, 1, "byte block");
    managed::Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(count);
    if (count > 0)
        std::memcpy(bytes->Data(), Take(static_cast<size_t>(count)), static_cast<size_t>(count));
    return bytes;
}

std::string_view LevelSceneStream::View(int32_t count)
{
    if (CheckCount(count, 1, "byte block") == 0)
        return {};
    return std::string_view(reinterpret_cast<const char*>(Take(static_cast<size_t>(count))), static_cast<size_t>(count));
}

int32_t LevelSceneStream::CheckCount(int32_t count, size_t itemSize, const char* what)
{
    // Dividing the remainder avoids an overflowing product: with 10 bytes left and 4-byte items, 2
    // passes and 3 is refused. itemSize must not be 0.
    if (count < 0 || static_cast<size_t>(count) > Remaining() / itemSize)
        managed::Throw<managed::EndOfStreamException>(std::string("level scene file's ") + what + " count " +
                                                      std::to_string(count) + " is more than its bytes hold");
    return count;
}
}  // namespace Game
