#include "tools/PeerServices/MasterServer.h"

#include <algorithm>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/LightweightDatabaseClient.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"

namespace peerservices
{
namespace
{
constexpr uint8_t kIdHostIdentifier = 200;
constexpr uint8_t kIdRedirect = 201;
constexpr uint8_t kIdMessage = 202;
constexpr const char* kServiceColumnNames[MasterServer::kServiceColumns] = {"__rowID", "__systemAddress", "__guid",
                                                                             "__lastUpdate"};
constexpr const char* kHostKeyColumn = "__hostKey";

void FillServiceCells(peer::TableRow& row, const peer::SystemAddress& owner, const peer::PeerGuid& guid, uint64_t now)
{
    row.cells[0].SetNumber(row.rowId);
    row.cells[1].SetText(owner.ToString());
    row.cells[2].SetText(guid.ToString());
    row.cells[3].SetNumber(static_cast<double>(now));
}

int FindColumn(const peer::Table& table, const std::string& name)
{
    for (size_t c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].name == name)
            return static_cast<int>(c);
    return -1;
}
}  // namespace

void MasterServer::Poll()
{
    ForEachConnectedPacket([this](const peer::Packet& packet, uint8_t identifier, peer::BitStream& stream) {
        switch (identifier)
        {
        case peer::kIdDatabaseQueryRequest:
            HandleQuery(packet.systemAddress, stream);
            break;
        case peer::kIdDatabaseUpdateRow:
            HandleUpdate(packet.systemAddress, packet.guid, stream);
            break;
        case peer::kIdDatabaseRemoveRow:
            HandleRemoval(packet.systemAddress, stream);
            break;
        case peer::kIdDisconnectionNotification:
        case peer::kIdConnectionLost:
            RemoveRowsOf(packet.systemAddress);
            break;
        default:
            break;
        }
    });
}

const peer::Table* MasterServer::FindTable(const std::string& name) const
{
    const auto found = m_Tables.find(name);
    return found != m_Tables.end() ? &found->second : nullptr;
}

void MasterServer::HandleQuery(const peer::SystemAddress& from, peer::BitStream& stream)
{
    peer::TableQuery query;
    if (!peer::ReadTableQuery(stream, query))
        return;
    peer::BitStream answer;
    const peer::Table* table = FindTable(query.table);
    if (table == nullptr)
        answer.WriteUInt8(peer::kIdDatabaseUnknownTable);
    else
    {
        answer.WriteUInt8(peer::kIdDatabaseQueryReply);
        peer::WriteTable(answer, *table);
    }
    m_Peer.Send(answer, peer::kHighPriority, peer::kReliableOrdered, 0, from, false);
}

void MasterServer::HandleUpdate(const peer::SystemAddress& from, const peer::PeerGuid& guid, peer::BitStream& stream)
{
    peer::TableRowUpdate update;
    if (!peer::ReadTableRowUpdate(stream, update) || update.table.empty())
        return;
    peer::Table& table = m_Tables[update.table];
    if (table.columns.empty())
    {
        for (const char* name : kServiceColumnNames)
            table.columns.push_back(peer::TableColumn{name, peer::kCellNumeric});
        table.columns[1].type = table.columns[2].type = peer::kCellText;
        for (const peer::NamedTableCell& cell : update.cells)
            if (FindColumn(table, cell.columnName) < 0)
                table.columns.push_back(peer::TableColumn{cell.columnName, cell.cell.type});
        table.columns.push_back(peer::TableColumn{kHostKeyColumn, peer::kCellText});
    }
    // The sender's row: the one it names, else the one it already has in this table.
    peer::TableRow* row = nullptr;
    for (peer::TableRow& candidate : table.rows)
    {
        const auto owner = m_Owners.find(candidate.rowId);
        const bool owned = owner != m_Owners.end() && owner->second == from;
        if (owned && (!update.hasRowId || candidate.rowId == update.rowId))
            row = &candidate;
    }
    if (update.hasRowId && row == nullptr)
        return;
    const bool added = row == nullptr;
    if (added)
    {
        if (update.mode == peer::kRowUpdateExisting)
            return;
        table.rows.push_back(peer::TableRow{m_NextRowId++, std::vector<peer::TableCell>(table.columns.size())});
        row = &table.rows.back();
        m_Owners[row->rowId] = from;
    }
    FillServiceCells(*row, from, guid, m_Peer.GetTime());
    for (const peer::NamedTableCell& cell : update.cells)
    {
        const int column = FindColumn(table, cell.columnName);
        if (column >= kServiceColumns && table.columns[static_cast<size_t>(column)].type == cell.cell.type &&
            table.columns[static_cast<size_t>(column)].name != kHostKeyColumn)
            row->cells[static_cast<size_t>(column)] = cell.cell;
    }
    row->cells[static_cast<size_t>(FindColumn(table, kHostKeyColumn))].SetText(guid.ToString());
    if (!update.hasRowId)
    {
        peer::BitStream identifier;
        identifier.WriteUInt8(kIdHostIdentifier);
        identifier.WriteUInt32(row->rowId);
        m_Peer.Send(identifier, peer::kHighPriority, peer::kReliableOrdered, 0, from, false);
    }
}

void MasterServer::HandleRemoval(const peer::SystemAddress& from, peer::BitStream& stream)
{
    peer::TableRowRemoval removal;
    if (!peer::ReadTableRowRemoval(stream, removal))
        return;
    const auto owner = m_Owners.find(removal.rowId);
    if (owner == m_Owners.end() || owner->second != from)
        return;
    const auto table = m_Tables.find(removal.table);
    if (table == m_Tables.end())
        return;
    auto& rows = table->second.rows;
    const size_t before = rows.size();
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const peer::TableRow& row) { return row.rowId == removal.rowId; }),
               rows.end());
    if (rows.size() != before)
        m_Owners.erase(owner);
}

void MasterServer::RemoveRowsOf(const peer::SystemAddress& owner)
{
    for (auto& entry : m_Tables)
    {
        auto& rows = entry.second.rows;
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const peer::TableRow& row) {
                                      const auto found = m_Owners.find(row.rowId);
                                      return found != m_Owners.end() && found->second == owner;
                                  }),
                   rows.end());
    }
    for (auto it = m_Owners.begin(); it != m_Owners.end();)
        it = it->second == owner ? m_Owners.erase(it) : std::next(it);
}

bool MasterServer::SendRedirect(const peer::SystemAddress& to, const peer::SystemAddress& masterServer,
                                const peer::SystemAddress& facilitator)
{
    peer::BitStream redirect;
    redirect.WriteUInt8(kIdRedirect);
    redirect.WriteInvertedAddress(masterServer);
    redirect.WriteInvertedAddress(facilitator);
    return SendRaw(to, redirect);
}

bool MasterServer::SendText(const peer::SystemAddress& to, const std::string& text)
{
    peer::BitStream message;
    message.WriteUInt8(kIdMessage);
    message.WriteInt32(static_cast<int32_t>(text.size()));
    message.WriteBytes(text.data(), text.size());
    return SendRaw(to, message);
}

bool MasterServer::SendRaw(const peer::SystemAddress& to, const peer::BitStream& stream)
{
    return m_Peer.Send(stream, peer::kHighPriority, peer::kReliableOrdered, 0, to, false);
}
}  // namespace peerservices
