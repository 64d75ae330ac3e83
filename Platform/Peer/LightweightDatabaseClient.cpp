#include "Platform/Peer/LightweightDatabaseClient.h"

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Peer.h"
#include "Platform/Peer/StringCompressor.h"

namespace peer
{
namespace
{
// A row update names at most this many cells.
constexpr uint32_t kMaxUpdateCells = 64;

bool SendTo(Peer* owner, const BitStream& stream, const SystemAddress& service, bool broadcast)
{
    return owner != nullptr && owner->Send(stream, kHighPriority, kReliableOrdered, 0, service, broadcast);
}
}  // namespace

void WriteTableQuery(BitStream& stream, const TableQuery& query)
{
    stream.WriteUInt8(kIdDatabaseQueryRequest);
    stream.WriteBytes(query.version.bytes, 3);
    WriteCompressedString(stream, query.table);
    WriteCompressedString(stream, query.password);
    // No column subset, no filters, no row list.
    stream.WriteUInt8(0);
    stream.WriteUInt8(0);
    stream.WriteUInt16(0);
}

bool ReadTableQuery(BitStream& stream, TableQuery& query)
{
    uint8_t columns = 0, filters = 0;
    uint16_t rows = 0;
    return stream.ReadBytes(query.version.bytes, 3) && ReadCompressedString(stream, query.table) &&
           ReadCompressedString(stream, query.password) && stream.ReadUInt8(columns) && stream.ReadUInt8(filters) &&
           stream.ReadUInt16(rows);
}

void WriteTableRowUpdate(BitStream& stream, const TableRowUpdate& update)
{
    stream.WriteUInt8(kIdDatabaseUpdateRow);
    stream.WriteBytes(update.version.bytes, 3);
    WriteCompressedString(stream, update.table);
    WriteCompressedString(stream, update.password);
    stream.WriteUInt8(update.mode);
    stream.WriteBit(update.hasRowId);
    if (update.hasRowId)
        stream.WriteUInt32(update.rowId);
    stream.WriteUInt8(static_cast<uint8_t>(update.cells.size()));
    for (const NamedTableCell& cell : update.cells)
        WriteNamedCell(stream, cell);
}

bool ReadTableRowUpdate(BitStream& stream, TableRowUpdate& update)
{
    uint8_t mode = 0, count = 0;
    if (!stream.ReadBytes(update.version.bytes, 3) || !ReadCompressedString(stream, update.table) ||
        !ReadCompressedString(stream, update.password) || !stream.ReadUInt8(mode) || mode > kRowAddNew ||
        !stream.ReadBit(update.hasRowId) || (update.hasRowId && !stream.ReadUInt32(update.rowId)) ||
        !stream.ReadUInt8(count) || count > kMaxUpdateCells)
        return false;
    update.mode = static_cast<RowUpdateMode>(mode);
    update.cells.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        NamedTableCell cell;
        if (!ReadNamedCell(stream, cell))
            return false;
        update.cells.push_back(std::move(cell));
    }
    return true;
}

void WriteTableRowRemoval(BitStream& stream, const TableRowRemoval& removal)
{
    stream.WriteUInt8(kIdDatabaseRemoveRow);
    WriteCompressedString(stream, removal.table);
    WriteCompressedString(stream, removal.password);
    stream.WriteUInt32(removal.rowId);
}

bool ReadTableRowRemoval(BitStream& stream, TableRowRemoval& removal)
{
    return ReadCompressedString(stream, removal.table) && ReadCompressedString(stream, removal.password) &&
           stream.ReadUInt32(removal.rowId);
}

bool LightweightDatabaseClient::QueryTable(const ProtocolVersion& version, const std::string& table,
                                           const std::string& password, const SystemAddress& service, bool broadcast)
{
    BitStream stream;
    WriteTableQuery(stream, TableQuery{version, table, password});
    return SendTo(m_Peer, stream, service, broadcast);
}

bool LightweightDatabaseClient::UpdateRow(const ProtocolVersion& version, const std::string& table,
                                          const std::string& password, RowUpdateMode mode, int64_t rowId,
                                          const std::vector<NamedTableCell>& cells, const SystemAddress& service,
                                          bool broadcast)
{
    TableRowUpdate update;
    update.version = version;
    update.table = table;
    update.password = password;
    update.mode = mode;
    update.hasRowId = rowId >= 0;
    update.rowId = rowId >= 0 ? static_cast<uint32_t>(rowId) : 0;
    update.cells = cells;
    BitStream stream;
    WriteTableRowUpdate(stream, update);
    return SendTo(m_Peer, stream, service, broadcast);
}

bool LightweightDatabaseClient::RemoveRow(const std::string& table, const std::string& password, uint32_t rowId,
                                          const SystemAddress& service, bool broadcast)
{
    BitStream stream;
    WriteTableRowRemoval(stream, TableRowRemoval{table, password, rowId});
    return SendTo(m_Peer, stream, service, broadcast);
}
}  // namespace peer
