#pragma once
// The master server: a table service whose tables are game types and whose rows are hosts.
// - 76 (row update): a row without identifier is added (or, when the sender already has a row in
//   that table, that row is updated) and the sender is told its identifier with 200; a row with an
//   identifier is updated when it is the sender's. Each row gets four columns of the service's own
//   in front (row identifier, address, GUID, time of the last update) and the host key (the
//   sender's GUID as text) behind the first registration's columns.
// - 77 (row removal): the sender's own row only.
// - 75 (query): answered with 78 and the table, or 79 when there is no such table.
// Rows go when their host disconnects. Redirects (201) and messages (202) are sent on request.
#include <cstdint>
#include <map>
#include <string>

#include "Platform/Peer/Peer.h"
#include "tools/PeerServices/PeerService.h"
#include "Platform/Peer/TableRows.h"

namespace peerservices
{
class MasterServer : public PeerService
{
public:
    // The columns the service puts in front of a host's own.
    static constexpr int kServiceColumns = 4;

    explicit MasterServer(peer::PeerClock& clock = peer::GetSystemPeerClock()) : PeerService(clock) {}
    void Poll();

    // The rows of a table as they stand (null when there is none).
    const peer::Table* FindTable(const std::string& name) const;
    // Tells a connected peer to use another master server and facilitator from now on.
    bool SendRedirect(const peer::SystemAddress& to, const peer::SystemAddress& masterServer,
                      const peer::SystemAddress& facilitator);
    // A message to a connected peer: 202, the length, the bytes.
    bool SendText(const peer::SystemAddress& to, const std::string& text);
    // Raw bytes to a connected peer (tests of what clients make of odd answers).
    bool SendRaw(const peer::SystemAddress& to, const peer::BitStream& stream);

private:
    struct Owned
    {
        peer::SystemAddress owner;
    };

    void HandleQuery(const peer::SystemAddress& from, peer::BitStream& stream);
    void HandleUpdate(const peer::SystemAddress& from, const peer::PeerGuid& guid, peer::BitStream& stream);
    void HandleRemoval(const peer::SystemAddress& from, peer::BitStream& stream);
    void RemoveRowsOf(const peer::SystemAddress& owner);

    std::map<std::string, peer::Table> m_Tables;
    // Row identifier -> the address that owns the row.
    std::map<uint32_t, peer::SystemAddress> m_Owners;
    uint32_t m_NextRowId = 1;
};
}  // namespace peerservices
