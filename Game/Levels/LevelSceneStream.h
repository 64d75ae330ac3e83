#pragma once
// LevelSceneStream: the little-endian reader of a level scene file. Every read checks the bytes
// that remain, and every count is checked against them before anything is sized, so a short or
// lying file raises EndOfStreamException instead of reading past its end or allocating at will.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class LevelSceneStream
{
public:
    explicit LevelSceneStream(managed::Ref<managed::Array<uint8_t>> bytes);

    uint8_t Byte();
    bool Bool() { return Byte() != 0; }
    int16_t Int16();
    int32_t Int32();
    uint32_t UInt32();
    float Float();
    ZelvoEngine::Vector2 ReadVector2();
    ZelvoEngine::Vector3 ReadVector3();
    // A length in 7-bit groups, then that many bytes of UTF-8.
    managed::Ref<managed::String> String();
    managed::Ref<managed::Array<uint8_t>> Bytes(int32_t count);
    // The next count bytes in place, valid while the stream's bytes are.
    std::string_view View(int32_t count);
    // A count read from the file whose items take at least itemSize bytes each: refused when it
    // is negative or more than the bytes left could hold.
    int32_t CheckCount(int32_t count, size_t itemSize, const char* what);
    size_t Remaining() const { return m_Size - m_Position; }

private:
    const uint8_t* Take(size_t count);

    managed::Ref<managed::Array<uint8_t>> m_Bytes;
    size_t m_Size = 0;
    size_t m_Position = 0;
};
}  // namespace Game
