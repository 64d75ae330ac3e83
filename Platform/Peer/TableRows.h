#pragma once
// The table service's data: tables of rows with typed cells (numbers, texts, byte blocks), and their
// forms on the wire. Every reader checks counts and lengths against what remains before sizing
// anything.
#include <cstdint>
#include <string>
#include <vector>

namespace peer
{
class BitStream;

enum TableCellType : uint8_t
{
    kCellNumeric = 0,
    kCellText = 1,
    kCellBinary = 2,
};

// A binary cell holds at most this many bytes; longer blocks are refused.
constexpr uint32_t kMaxCellBytes = 65536;
constexpr uint32_t kMaxTableColumns = 64;

struct TableCell
{
    bool present = false;
    TableCellType type = kCellNumeric;
    double number = 0;
    std::string text;
    std::vector<uint8_t> bytes;

    void SetNumber(double value);
    void SetText(const std::string& value);
    void SetBytes(const uint8_t* data, size_t length);
};

// A cell of a row update: the column's name and the value.
struct NamedTableCell
{
    std::string columnName;
    TableCell cell;
};

struct TableColumn
{
    std::string name;
    TableCellType type = kCellNumeric;
};

struct TableRow
{
    uint32_t rowId = 0;
    std::vector<TableCell> cells;  // one per column
};

struct Table
{
    std::vector<TableColumn> columns;
    std::vector<TableRow> rows;
};

void WriteCellValue(BitStream& stream, const TableCell& cell);
bool ReadCellValue(BitStream& stream, TableCellType type, TableCell& cell);
void WriteNamedCell(BitStream& stream, const NamedTableCell& cell);
bool ReadNamedCell(BitStream& stream, NamedTableCell& cell);
void WriteTable(BitStream& stream, const Table& table);
// False (and the table cleared) when it does not read whole.
bool ReadTable(BitStream& stream, Table& table);
}  // namespace peer
