#include "Platform/Peer/NatPunchthroughClient.h"

#include <memory>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"

namespace peer
{
bool NatPunchthroughClient::OpenNAT(const PeerGuid& target, const SystemAddress& facilitator)
{
    if (m_Peer == nullptr || !m_Peer->IsConnected(facilitator))
        return false;
    BitStream request;
    request.WriteUInt8(kIdNatPunchthroughRequest);
    request.WriteUInt64(target.g);
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, facilitator, false);
}

bool NatPunchthroughClient::OnReceive(Packet& packet)
{
    if (packet.length == 0)
        return false;
    BitStream stream(packet.data, packet.length);
    uint8_t identifier = 0;
    stream.ReadUInt8(identifier);
    if (identifier == kIdNatConnectAt && !packet.unconnected)
    {
        // From the facilitator: the other side's GUID and address, and whether this side asked.
        Attempt attempt;
        uint8_t initiator = 0;
        if (stream.ReadUInt64(attempt.target.g) && stream.ReadInvertedAddress(attempt.address) &&
            stream.ReadUInt8(initiator))
        {
            attempt.initiator = initiator != 0;
            const uint64_t now = m_Peer->GetTime();
            attempt.deadline = now + kAttemptMilliseconds;
            attempt.nextProbe = now;
            m_Attempts.push_back(attempt);
        }
        return true;
    }
    if (identifier == kIdNatProbe && packet.unconnected)
    {
        uint64_t guid = 0;
        uint8_t acknowledge = 0;
        if (!stream.ReadUInt64(guid) || !stream.ReadUInt8(acknowledge))
            return true;
        for (size_t i = 0; i < m_Attempts.size(); ++i)
            if (m_Attempts[i].target.g == guid && m_Attempts[i].address == packet.systemAddress)
            {
                if (acknowledge == 0)
                    SendProbe(m_Attempts[i], true);
                Finish(i, true);
                break;
            }
        return true;
    }
    return false;
}

void NatPunchthroughClient::Update()
{
    if (m_Peer == nullptr)
        return;
    const uint64_t now = m_Peer->GetTime();
    for (size_t i = 0; i < m_Attempts.size();)
    {
        Attempt& attempt = m_Attempts[i];
        if (now >= attempt.deadline)
        {
            Finish(i, false);
            continue;
        }
        if (now >= attempt.nextProbe)
        {
            attempt.nextProbe = now + kProbeIntervalMilliseconds;
            SendProbe(attempt, false);
        }
        ++i;
    }
}

void NatPunchthroughClient::OnDetach()
{
    m_Attempts.clear();
    PeerPlugin::OnDetach();
}

void NatPunchthroughClient::SendProbe(const Attempt& attempt, bool acknowledge)
{
    BitStream probe;
    probe.WriteUInt8(kIdNatProbe);
    probe.WriteUInt64(m_Peer->GetGuid().g);
    probe.WriteUInt8(acknowledge ? 1 : 0);
    m_Peer->SendUnconnected(attempt.address, probe.GetData(), probe.GetNumberOfBytesUsed());
}

void NatPunchthroughClient::Finish(size_t index, bool succeeded)
{
    const Attempt attempt = m_Attempts[index];
    m_Attempts.erase(m_Attempts.begin() + static_cast<long>(index));
    BitStream outcome;
    if (succeeded)
    {
        outcome.WriteUInt8(kIdNatPunchthroughSucceeded);
        outcome.WriteUInt8(attempt.initiator ? 1 : 0);
    }
    else
    {
        outcome.WriteUInt8(kIdNatPunchthroughFailed);
        outcome.WriteBit(attempt.initiator);
    }
    m_Peer->InjectPacket(outcome, attempt.address, attempt.target);
}
}  // namespace peer
