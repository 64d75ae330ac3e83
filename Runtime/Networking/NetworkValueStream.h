#pragma once
// The one stream every networked value goes through: a view's state, an RPC's arguments, an
// instantiation's payload. It writes to or reads from a bit stream. For state it can also compare
// each value with the value recorded at the previous pass (the reference) and send only what
// changed: a flag bit per value, the value only behind a 1. The values that stand after the pass go
// into the record buffer, in memory form one after another (a byte or boolean 1 byte, an int32 or
// float 4, a view identifier 12), ready to be the next pass's reference.
//
// A float that moved less than its tolerance is sent as a 0 bit and keeps its old recorded value,
// so a slow drift goes out once it adds up to the tolerance. A boolean always costs one bit.
// A short read never stops the stream: it clears ok and keeps the old (or zero) value.
#include <cstdint>
#include <vector>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Networking/NetworkViewID.h"

namespace peer
{
class BitStream;
}

class NetworkValueStream
{
public:
    // State: with a record buffer and, optionally, a reference (null: none).
    NetworkValueStream(peer::BitStream& stream, std::vector<uint8_t>* record, const std::vector<uint8_t>* reference,
                       bool reading);
    // Plain: no reference, nothing recorded.
    NetworkValueStream(peer::BitStream& stream, bool reading);

    void Serialize(bool& value);
    void Serialize(uint8_t& value);
    void Serialize(int32_t& value);
    void Serialize(float& value, float tolerance = 0);
    void Serialize(Vector3f& value, float tolerance = 0);
    void Serialize(Quaternionf& value, float tolerance = 0);
    void Serialize(NetworkViewID& value);
    // The bytes as they are, no length on the wire; only without a reference.
    void SerializeBytes(uint8_t* data, uint32_t length);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    bool IsOk() const { return m_Ok; }
    // A written value had to travel in full.
    bool HasChanged() const { return m_Changed; }
    peer::BitStream& GetStream() { return m_Stream; }

private:
    void TakeReference(void* value, uint32_t size);
    void Record(const void* value, uint32_t size);
    template <class T>
    void SerializeExact(T& value, bool (*read)(peer::BitStream&, T&), void (*write)(peer::BitStream&, const T&));

    peer::BitStream& m_Stream;
    const std::vector<uint8_t>* m_Reference = nullptr;
    uint32_t m_ReferencePosition = 0;
    std::vector<uint8_t>* m_Record = nullptr;
    uint32_t m_RecordPosition = 0;
    bool m_Changed = false;
    bool m_Reading = false;
    bool m_Ok = true;
};
