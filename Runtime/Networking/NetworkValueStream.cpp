#include "Runtime/Networking/NetworkValueStream.h"

#include <cmath>
#include <cstring>

#include "Platform/Peer/BitStream.h"

namespace networkvaluestream_detail
{
// A view identifier in memory form: prefix, id, scene flag widened to 32 bits.
struct StoredViewID
{
    uint32_t levelPrefix;
    uint32_t id;
    uint32_t isSceneID;
};
static_assert(sizeof(StoredViewID) == 12, "a recorded view identifier takes 12 bytes");

bool ReadByte(peer::BitStream& stream, uint8_t& value)
{
    return stream.ReadUInt8(value);
}
void WriteByte(peer::BitStream& stream, const uint8_t& value)
{
    stream.WriteUInt8(value);
}
bool ReadInt(peer::BitStream& stream, int32_t& value)
{
    return stream.ReadInt32(value);
}
void WriteInt(peer::BitStream& stream, const int32_t& value)
{
    stream.WriteInt32(value);
}
bool ReadViewID(peer::BitStream& stream, NetworkViewID& value)
{
    return value.Read(stream);
}
void WriteViewID(peer::BitStream& stream, const NetworkViewID& value)
{
    value.Write(stream);
}
}  // namespace networkvaluestream_detail

using namespace networkvaluestream_detail;

NetworkValueStream::NetworkValueStream(peer::BitStream& stream, std::vector<uint8_t>* record,
                                       const std::vector<uint8_t>* reference, bool reading)
    : m_Stream(stream), m_Reference(record != nullptr ? reference : nullptr), m_Record(record), m_Reading(reading)
{
}

NetworkValueStream::NetworkValueStream(peer::BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading)
{
}

void NetworkValueStream::TakeReference(void* value, uint32_t size)
{
    const uint32_t available = static_cast<uint32_t>(m_Reference->size());
    if (m_ReferencePosition + size <= available)
    {
        std::memcpy(value, m_Reference->data() + m_ReferencePosition, size);
        m_ReferencePosition += size;
        return;
    }
    // Beyond the reference's end the old value is zero.
    std::memset(value, 0, size);
    if (m_ReferencePosition < available)
        std::memcpy(value, m_Reference->data() + m_ReferencePosition,
                    available - m_ReferencePosition < size ? available - m_ReferencePosition : size);
    m_ReferencePosition += size;
}

void NetworkValueStream::Record(const void* value, uint32_t size)
{
    if (m_Record == nullptr)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    if (m_Record->size() == m_RecordPosition)
    {
        m_Record->insert(m_Record->end(), bytes, bytes + size);
        m_RecordPosition += size;
        return;
    }
    if (m_Record->size() < m_RecordPosition + size)
        m_Record->resize(m_RecordPosition + size);
    std::memcpy(m_Record->data() + m_RecordPosition, value, size);
    m_RecordPosition += size;
}

template <class T>
void NetworkValueStream::SerializeExact(T& value, bool (*read)(peer::BitStream&, T&),
                                        void (*write)(peer::BitStream&, const T&))
{
    if (m_Reference == nullptr)
    {
        if (m_Reading)
        {
            T read_value = value;
            if (read(m_Stream, read_value))
                value = read_value;
            else
                m_Ok = false;
        }
        else
        {
            write(m_Stream, value);
            m_Changed = true;
        }
        return;
    }
    T old{};
    TakeReference(&old, sizeof(T));
    if (m_Reading)
    {
        bool flag = false;
        T result = old;
        if (!m_Stream.ReadBit(flag))
            m_Ok = false;
        else if (flag && !read(m_Stream, result))
        {
            m_Ok = false;
            result = old;
        }
        value = result;
        return;
    }
    const bool same = std::memcmp(&old, &value, sizeof(T)) == 0;
    m_Stream.WriteBit(!same);
    if (same)
        return;
    write(m_Stream, value);
    m_Changed = true;
}

void NetworkValueStream::Serialize(uint8_t& value)
{
    SerializeExact<uint8_t>(value, &ReadByte, &WriteByte);
    Record(&value, 1);
}

void NetworkValueStream::Serialize(int32_t& value)
{
    SerializeExact<int32_t>(value, &ReadInt, &WriteInt);
    Record(&value, 4);
}

void NetworkValueStream::Serialize(NetworkViewID& value)
{
    // Compared and recorded in memory form; the wire form is the bit-packed encoding.
    if (m_Reference == nullptr)
    {
        if (m_Reading)
        {
            NetworkViewID read;
            if (read.Read(m_Stream))
                value = read;
            else
                m_Ok = false;
        }
        else
        {
            value.Write(m_Stream);
            m_Changed = true;
        }
    }
    else
    {
        StoredViewID old;
        TakeReference(&old, sizeof(old));
        const NetworkViewID oldID{old.levelPrefix, old.id, static_cast<uint8_t>(old.isSceneID != 0)};
        if (m_Reading)
        {
            bool flag = false;
            NetworkViewID result = oldID;
            if (!m_Stream.ReadBit(flag))
                m_Ok = false;
            else if (flag && !result.Read(m_Stream))
            {
                m_Ok = false;
                result = oldID;
            }
            value = result;
        }
        else
        {
            const bool same = value == oldID;
            m_Stream.WriteBit(!same);
            if (!same)
            {
                value.Write(m_Stream);
                m_Changed = true;
            }
        }
    }
    const StoredViewID stored{value.levelPrefix, value.id, value.isSceneID};
    Record(&stored, sizeof(stored));
}

void NetworkValueStream::Serialize(bool& value)
{
    uint8_t old = 0;
    if (m_Reference != nullptr)
        TakeReference(&old, 1);
    if (m_Reading)
    {
        bool read = value;
        if (m_Stream.ReadBit(read))
            value = read;
        else
            m_Ok = false;
    }
    else
    {
        m_Stream.WriteBit(value);
        if (m_Reference == nullptr || (old != 0) != value)
            m_Changed = true;
    }
    const uint8_t stored = value ? 1 : 0;
    Record(&stored, 1);
}

void NetworkValueStream::Serialize(float& value, float tolerance)
{
    if (m_Reference == nullptr)
    {
        if (m_Reading)
        {
            float read = value;
            if (m_Stream.ReadFloat(read))
                value = read;
            else
                m_Ok = false;
        }
        else
        {
            m_Stream.WriteFloat(value);
            m_Changed = true;
        }
        Record(&value, 4);
        return;
    }
    float old = 0;
    TakeReference(&old, 4);
    if (m_Reading)
    {
        bool flag = false;
        float result = old;
        if (!m_Stream.ReadBit(flag))
            m_Ok = false;
        else if (flag && !m_Stream.ReadFloat(result))
        {
            m_Ok = false;
            result = old;
        }
        value = result;
        Record(&value, 4);
        return;
    }
    // Within the tolerance the old value stands, so small steps do not move the reference.
    if (std::fabs(value - old) < tolerance)
    {
        m_Stream.Write0();
        Record(&old, 4);
        return;
    }
    m_Stream.Write1();
    m_Stream.WriteFloat(value);
    m_Changed = true;
    Record(&value, 4);
}

void NetworkValueStream::Serialize(Vector3f& value, float tolerance)
{
    Serialize(value.x, tolerance);
    Serialize(value.y, tolerance);
    Serialize(value.z, tolerance);
}

void NetworkValueStream::Serialize(Quaternionf& value, float tolerance)
{
    Serialize(value.x, tolerance);
    Serialize(value.y, tolerance);
    Serialize(value.z, tolerance);
    Serialize(value.w, tolerance);
}

void NetworkValueStream::SerializeBytes(uint8_t* data, uint32_t length)
{
    if (m_Reading)
    {
        if (!m_Stream.ReadBytes(data, length))
            m_Ok = false;
        return;
    }
    m_Stream.WriteBytes(data, length);
    m_Changed = true;
}
