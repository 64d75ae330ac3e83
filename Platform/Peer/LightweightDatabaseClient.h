#pragma once
// The table service's client: it writes queries, row updates and row removals to the service
// through the peer it rides on. The answers (78 query result, 79 unknown table, 80 wrong password)
// reach the user as packets; Table readers are in TableRows.h.
//
// Queries and updates carry a 3-byte protocol version after the identifier.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Peer/PeerPlugin.h"
#include "Platform/Peer/SystemAddress.h"
#include "Platform/Peer/TableRows.h"

namespace peer
{
class BitStream;

struct ProtocolVersion
{
    uint8_t bytes[3] = {0, 0, 0};
};

// What a row update does: 0 updates an existing row only, 1 updates or adds, 2 adds only.
enum RowUpdateMode : uint8_t
{
    kRowUpdateExisting = 0,
    kRowUpdateOrAdd = 1,
    kRowAddNew = 2,
};

class LightweightDatabaseClient : public PeerPlugin
{
public:
    // A query of the whole table (no column subset, filters or row list).
    bool QueryTable(const ProtocolVersion& version, const std::string& table, const std::string& password,
                    const SystemAddress& service, bool broadcast);
    // rowId < 0: the service picks the row and tells its identifier.
    bool UpdateRow(const ProtocolVersion& version, const std::string& table, const std::string& password,
                   RowUpdateMode mode, int64_t rowId, const std::vector<NamedTableCell>& cells,
                   const SystemAddress& service, bool broadcast);
    bool RemoveRow(const std::string& table, const std::string& password, uint32_t rowId,
                   const SystemAddress& service, bool broadcast);
};

// The request forms, shared with the service.
struct TableQuery
{
    ProtocolVersion version;
    std::string table;
    std::string password;
};
struct TableRowUpdate
{
    ProtocolVersion version;
    std::string table;
    std::string password;
    RowUpdateMode mode = kRowUpdateOrAdd;
    bool hasRowId = false;
    uint32_t rowId = 0;
    std::vector<NamedTableCell> cells;
};
struct TableRowRemoval
{
    std::string table;
    std::string password;
    uint32_t rowId = 0;
};

void WriteTableQuery(BitStream& stream, const TableQuery& query);
bool ReadTableQuery(BitStream& stream, TableQuery& query);  // after the identifier
void WriteTableRowUpdate(BitStream& stream, const TableRowUpdate& update);
bool ReadTableRowUpdate(BitStream& stream, TableRowUpdate& update);
void WriteTableRowRemoval(BitStream& stream, const TableRowRemoval& removal);
bool ReadTableRowRemoval(BitStream& stream, TableRowRemoval& removal);
}  // namespace peer
