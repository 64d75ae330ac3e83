/*
 * Stores a name table as a count followed by pairs of ID and text, reads it back, and describes
 * that layout for a type tree. The reader and the writer must keep the same order and pad after
 * each text, or every later pair is misread.
 */
#include "Runtime/Animator/NameTable.h"

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// Old entries are dropped first, so they do not survive a failed read either.
bool ReadNameTable(NameTable& table, BinaryReadTransfer& transfer)
{
    table.clear();
    int32_t count = 0;
    // An entry stores at least its ID and the length of its text.
    const bool ok = transfer.ReadArraySize(count, 8);
    for (int32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        std::string text;
        transfer.Transfer(id, "first");
        transfer.TransferString(text, "second");
        transfer.Align();
        // A repeated ID adds nothing, so the table can end up smaller than the stored count.
        table.emplace(id, std::move(text));
    }
    return ok;
}

void WriteNameTable(const NameTable& table, BinaryWriteTransfer& transfer)
{
    transfer.WriteArraySize(static_cast<int32_t>(table.size()));
    // The map iterates in ascending ID order, so equal tables give equal bytes whatever the order
    // of insertion.
    for (const auto& [id, text] : table)
    {
        transfer.Transfer(id, "first");
        transfer.TransferString(text, "second");
        transfer.Align();
    }
}

void DescribeNameTable(const NameTable& table, TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("m_TOS", "map", &table, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "pair", nullptr, kNoFieldFlags);
    // One made-up pair stands for all entries, so the description is the same for an empty table.
    const uint32_t id = 0;
    const std::string text;
    transfer.Transfer(id, "first");
    transfer.TransferString(text, "second");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}
