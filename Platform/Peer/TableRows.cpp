#include "Platform/Peer/TableRows.h"

#include <cstring>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/StringCompressor.h"

namespace peer
{
void TableCell::SetNumber(double value)
{
    present = true;
    type = kCellNumeric;
    number = value;
}

void TableCell::SetText(const std::string& value)
{
    present = true;
    type = kCellText;
    text = value;
}

void TableCell::SetBytes(const uint8_t* data, size_t length)
{
    present = true;
    type = kCellBinary;
    bytes.assign(data, data + length);
}

void WriteCellValue(BitStream& stream, const TableCell& cell)
{
    switch (cell.type)
    {
    case kCellNumeric:
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &cell.number, sizeof(bits));
        stream.WriteUInt64(bits);
        break;
    }
    case kCellText:
        WriteCompressedString(stream, cell.text);
        break;
    case kCellBinary:
        stream.WriteUInt32(static_cast<uint32_t>(cell.bytes.size()));
        stream.WriteBytes(cell.bytes.data(), cell.bytes.size());
        break;
    }
}

bool ReadCellValue(BitStream& stream, TableCellType type, TableCell& cell)
{
    cell = TableCell();
    cell.type = type;
    switch (type)
    {
    case kCellNumeric:
    {
        uint64_t bits = 0;
        if (!stream.ReadUInt64(bits))
            return false;
        std::memcpy(&cell.number, &bits, sizeof(bits));
        break;
    }
    case kCellText:
        if (!ReadCompressedString(stream, cell.text))
            return false;
        break;
    case kCellBinary:
    {
        uint32_t length = 0;
        if (!stream.ReadUInt32(length) || length > kMaxCellBytes || length * 8ull > stream.GetNumberOfUnreadBits())
            return false;
        cell.bytes.resize(length);
        stream.ReadBytes(cell.bytes.data(), length);
        break;
    }
    default:
        return false;
    }
    cell.present = true;
    return true;
}

void WriteNamedCell(BitStream& stream, const NamedTableCell& cell)
{
    WriteCompressedString(stream, cell.columnName);
    stream.WriteUInt8(cell.cell.type);
    WriteCellValue(stream, cell.cell);
}

bool ReadNamedCell(BitStream& stream, NamedTableCell& cell)
{
    uint8_t type = 0;
    return ReadCompressedString(stream, cell.columnName) && stream.ReadUInt8(type) && type <= kCellBinary &&
           ReadCellValue(stream, static_cast<TableCellType>(type), cell.cell);
}

void WriteTable(BitStream& stream, const Table& table)
{
    stream.WriteUInt16(static_cast<uint16_t>(table.columns.size()));
    for (const TableColumn& column : table.columns)
    {
        WriteCompressedString(stream, column.name);
        stream.WriteUInt8(column.type);
    }
    stream.WriteUInt32(static_cast<uint32_t>(table.rows.size()));
    for (const TableRow& row : table.rows)
    {
        stream.WriteUInt32(row.rowId);
        for (size_t c = 0; c < table.columns.size(); ++c)
        {
            const bool present = c < row.cells.size() && row.cells[c].present && row.cells[c].type == table.columns[c].type;
            stream.WriteBit(present);
            if (present)
                WriteCellValue(stream, row.cells[c]);
        }
    }
}

bool ReadTable(BitStream& stream, Table& table)
{
    table = Table();
    uint16_t columnCount = 0;
    if (!stream.ReadUInt16(columnCount) || columnCount > kMaxTableColumns)
        return false;
    table.columns.resize(columnCount);
    for (TableColumn& column : table.columns)
    {
        uint8_t type = 0;
        if (!ReadCompressedString(stream, column.name) || !stream.ReadUInt8(type) || type > kCellBinary)
        {
            table = Table();
            return false;
        }
        column.type = static_cast<TableCellType>(type);
    }
    uint32_t rowCount = 0;
    // A row takes at least its identifier and one bit per column.
    if (!stream.ReadUInt32(rowCount) ||
        static_cast<uint64_t>(rowCount) * (32u + columnCount) > stream.GetNumberOfUnreadBits())
    {
        table = Table();
        return false;
    }
    table.rows.resize(rowCount);
    for (TableRow& row : table.rows)
    {
        if (!stream.ReadUInt32(row.rowId))
        {
            table = Table();
            return false;
        }
        row.cells.resize(columnCount);
        for (size_t c = 0; c < columnCount; ++c)
        {
            bool present = false;
            if (!stream.ReadBit(present) || (present && !ReadCellValue(stream, table.columns[c].type, row.cells[c])))
            {
                table = Table();
                return false;
            }
        }
    }
    return true;
}
}  // namespace peer
