/*
 * Passes script values to the engine's value stream while one is attached. The same Serialize call
 * serves both directions: it takes a reference, which the stream reads from on a writing pass and
 * fills on a reading one. With no stream attached the argument keeps its value.
 */
#include "ScriptApi/Networking/BitStream.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Networking/NetworkValueStream.h"

MANAGED_REGISTER(ZelvoEngine::BitStream, kEngineAssemblyName, "ZelvoEngine", "BitStream")
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(m_Stream);
    MANAGED_METHOD(get_isReading);
    MANAGED_METHOD(get_isWriting);
}

namespace ZelvoEngine
{
bool BitStream::get_isReading() const { return m_Stream != nullptr && m_Stream->IsReading(); }

bool BitStream::get_isWriting() const { return m_Stream != nullptr && m_Stream->IsWriting(); }

void BitStream::Serialize(bool& value)
{
    if (m_Stream != nullptr)
        m_Stream->Serialize(value);
}

void BitStream::Serialize(int32_t& value)
{
    if (m_Stream != nullptr)
        m_Stream->Serialize(value);
}

void BitStream::Serialize(float& value, float maxDelta)
{
    if (m_Stream != nullptr)
        m_Stream->Serialize(value, maxDelta);
}

void BitStream::Serialize(Vector3& value, float maxDelta)
{
    if (m_Stream == nullptr)
        return;
    // The stream works on the engine's vector type, so the value goes through a local; without the
    // copy back below, a reading pass would leave the script's variable unchanged.
    Vector3f engine(value.x, value.y, value.z);
    m_Stream->Serialize(engine, maxDelta);
    value = Vector3(engine.x, engine.y, engine.z);
}

void BitStream::Serialize(Quaternion& value, float maxDelta)
{
    if (m_Stream == nullptr)
        return;
    Quaternionf engine(value.x, value.y, value.z, value.w);
    m_Stream->Serialize(engine, maxDelta);
    value = Quaternion(engine.x, engine.y, engine.z, engine.w);
}

void BitStream::Serialize(NetworkViewID& value)
{
    // Returning early also skips the round trip through the engine type, which would turn an
    // isSceneID of 2 into 1.
    if (m_Stream == nullptr)
        return;
    ::NetworkViewID engine = value.ToEngine();
    m_Stream->Serialize(engine);
    value = NetworkViewID::From(engine);
}

void BitStream::Serialize(NetworkPlayer& value)
{
    // The index is the whole of a NetworkPlayer, so it travels as a plain int32_t and needs no
    // conversion.
    if (m_Stream != nullptr)
        m_Stream->Serialize(value.index);
}
}  // namespace ZelvoEngine
