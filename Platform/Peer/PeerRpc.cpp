// The peer's remote procedure calls: a named call with its parameters' bits and an optional
// timestamp, written as one message and dispatched to the handler registered under its name.

#include "Platform/Peer/Peer.h"

#include <algorithm>
#include <cstring>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"

namespace peer
{
void Peer::RegisterRPC(const char* name, RpcHandler handler, void* userData)
{
    if (name != nullptr && handler != nullptr)
        m_Rpcs[name] = RpcEntry{handler, userData};
}

void Peer::UnregisterRPC(const char* name)
{
    if (name != nullptr)
        m_Rpcs.erase(name);
}

void Peer::WriteRPCPacket(BitStream& stream, const char* name, const BitStream* parameters, const uint64_t* timestamp)
{
    const size_t nameLength = std::min<size_t>(std::strlen(name), 255);
    stream.WriteUInt8(kIdRPC);
    stream.WriteBit(timestamp != nullptr);
    if (timestamp != nullptr)
        stream.WriteUInt64(*timestamp);
    stream.WriteUInt8(static_cast<uint8_t>(nameLength));
    stream.WriteBytes(name, nameLength);
    const uint32_t bits = parameters != nullptr ? parameters->GetNumberOfBitsUsed() : 0;
    stream.WriteUInt32(bits);
    if (bits > 0)
        stream.WriteBits(parameters->GetData(), bits, false);
}

bool Peer::RPC(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
               int orderingChannel, const SystemAddress& address, bool broadcast, const uint64_t* timestamp)
{
    if (name == nullptr)
        return false;
    BitStream call;
    WriteRPCPacket(call, name, parameters, timestamp);
    return Send(call, priority, reliability, orderingChannel, address, broadcast);
}

bool Peer::RPCThroughProxy(const char* name, const BitStream* parameters, PacketPriority priority,
                           PacketReliability reliability, int orderingChannel, const SystemAddress& proxy,
                           const SystemAddress& destination, const uint64_t* timestamp)
{
    if (name == nullptr)
        return false;
    BitStream call;
    call.WriteUInt8(134);
    call.WriteInvertedAddress(destination);
    WriteRPCPacket(call, name, parameters, timestamp);
    return Send(call, priority, reliability, orderingChannel, proxy, false);
}

bool Peer::HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender, std::string& error)
{
    BitStream stream(data, length);
    uint8_t identifier = 0, nameLength = 0;
    bool hasTimestamp = false;
    uint64_t timestamp = 0;
    uint32_t bits = 0;
    std::string name;
    if (!stream.ReadUInt8(identifier) || identifier != kIdRPC || !stream.ReadBit(hasTimestamp) ||
        (hasTimestamp && !stream.ReadUInt64(timestamp)) || !stream.ReadUInt8(nameLength) ||
        nameLength * 8u > stream.GetNumberOfUnreadBits())
    {
        error = "Malformed RPC packet";
        return false;
    }
    name.resize(nameLength);
    stream.ReadBytes(name.data(), nameLength);
    if (!stream.ReadUInt32(bits) || bits > stream.GetNumberOfUnreadBits())
    {
        error = "Malformed RPC packet for '" + name + "'";
        return false;
    }
    std::vector<uint8_t> input((bits + 7) / 8 + 1, 0);
    stream.ReadBits(input.data(), bits, false);
    const auto found = m_Rpcs.find(name);
    if (found == m_Rpcs.end())
    {
        error = "RPC function '" + name + "' is not registered";
        return false;
    }
    RpcParameters parameters;
    parameters.input = input.data();
    parameters.numberOfBitsOfData = bits;
    parameters.sender = sender;
    parameters.recipient = this;
    parameters.hasTimestamp = hasTimestamp;
    parameters.remoteTimestamp = hasTimestamp ? ToLocalTime(sender, timestamp) : 0;
    parameters.functionName = found->first.c_str();
    found->second.handler(found->second.userData, parameters);
    return true;
}
}  // namespace peer
