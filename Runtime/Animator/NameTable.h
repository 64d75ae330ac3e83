#pragma once
// "m_TOS": the table that turns the name and path IDs of an animation asset back into text,
// stored as a map of pairs ("first" the ID, "second" the text) in ascending ID order. Reading
// keeps the first of two entries with one ID.

#include <cstdint>
#include <map>
#include <string>

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;

typedef std::map<uint32_t, std::string> NameTable;

// False when the stored count is more than the stream can back.
bool ReadNameTable(NameTable& table, BinaryReadTransfer& transfer);
void WriteNameTable(const NameTable& table, BinaryWriteTransfer& transfer);
void DescribeNameTable(const NameTable& table, TypeTreeTransfer& transfer);
