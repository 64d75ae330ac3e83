/*
 * Checks that tomes survive a round trip from writer to loader, and that damaged bytes are
 * refused. A two-room description is the starting point throughout: it is written to bytes, which
 * are then loaded as they are, with another version number, with one word changed, or cut short.
 * The loader reports refusal by returning null, while an older version still gives a tome that
 * carries its own status.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Platform/Occlusion/Tome.h"
#include "tools/OcclusionTome/TomeWriter.h"

namespace tometests
{
using occlusion::Tome;
using occlusiontome::MakeBox;
using occlusiontome::TomeDescription;

// The table indices 7, 3 and 9 differ from the records' positions, so a mix-up between the two
// would show.
TomeDescription TwoRooms()
{
    TomeDescription description;
    description.cells.push_back({MakeBox(0, 0, 0, 10, 5, 10)});
    description.cells.push_back({MakeBox(10, 0, 0, 20, 5, 10)});
    description.objects.push_back({7, 0, MakeBox(1, 1, 1, 2, 2, 2)});
    description.objects.push_back({3, 1, MakeBox(15, 1, 5, 16, 2, 6)});
    description.gates.push_back({9, 0, 1, MakeBox(10, 0, 4, 10, 3, 6)});
    return description;
}

// Overwrites four bytes in little-endian order: the word 0x41200000 is stored as 00 00 20 41. The
// caller must leave four bytes after the offset.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(word >> (8 * i));
}

TEST(TomeTest, AWrittenTomeLoadsItsOwnCopyWithEveryRecord)
{
    std::vector<uint8_t> bytes = occlusiontome::WriteTome(TwoRooms());
    std::unique_ptr<Tome> tome(Tome::Load(bytes.data(), bytes.size()));
    ASSERT_NE(tome, nullptr);
    // The copy is taken before the source is wiped. The tome must still match it afterwards, which
    // proves that it does not point into the caller's buffer.
    const std::vector<uint8_t> original = bytes;
    std::fill(bytes.begin(), bytes.end(), 0);
    EXPECT_EQ(tome->GetStatus(), occlusion::kTomeUsable);
    ASSERT_EQ(tome->GetSize(), original.size());
    EXPECT_EQ(std::memcmp(tome->GetData(), original.data(), original.size()), 0);
    ASSERT_EQ(tome->GetObjectCount(), 2);
    ASSERT_EQ(tome->GetCellCount(), 2);
    ASSERT_EQ(tome->GetGateCount(), 1);
    // Records keep the order in which they were described: 7 comes before 3, unsorted.
    EXPECT_EQ(tome->GetObject(0).tableIndex, 7);
    EXPECT_EQ(tome->GetObject(1).cell, 1);
    EXPECT_EQ(tome->GetObject(1).box.maximum[2], 6.0f);
    EXPECT_EQ(tome->GetGate(0).tableIndex, 9);
    EXPECT_EQ(tome->GetCell(1).box.minimum[0], 10.0f);
    // The gate is listed under both cells it joins.
    for (int cell = 0; cell < 2; ++cell)
    {
        ASSERT_EQ(tome->GetCellGateCount(cell), 1);
        EXPECT_EQ(tome->GetCellGates(cell)[0], 0);
    }
}

TEST(TomeTest, AnOlderVersionLoadsWithItsStatusAndNewerOrForeignBytesGiveNull)
{
    TomeDescription old = TwoRooms();
    old.version = occlusion::kTomeVersion - 1;
    std::vector<uint8_t> bytes = occlusiontome::WriteTome(old);
    std::unique_ptr<Tome> tome(Tome::Load(bytes.data(), bytes.size()));
    ASSERT_NE(tome, nullptr);
    EXPECT_EQ(tome->GetStatus(), occlusion::kTomeOldVersion);
    // The whole data is held even for an old version, not just its status.
    EXPECT_EQ(tome->GetSize(), bytes.size());

    TomeDescription newer = TwoRooms();
    newer.version = occlusion::kTomeVersion + 1;
    bytes = occlusiontome::WriteTome(newer);
    EXPECT_EQ(Tome::Load(bytes.data(), bytes.size()), nullptr);
    const uint8_t foreign[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(Tome::Load(foreign, sizeof foreign), nullptr);
    EXPECT_EQ(Tome::Load(nullptr, 0), nullptr);
}

TEST(TomeTest, DamagedCountsOffsetsIndicesAndBoxesAreRefused)
{
    const std::vector<uint8_t> good = occlusiontome::WriteTome(TwoRooms());
    // These offsets follow the written layout: header, two objects, two cells, then the gate.
    const size_t objects = occlusion::kTomeHeaderSize;
    const size_t cells = objects + 2 * occlusion::kTomeObjectSize;
    const size_t gates = cells + 2 * occlusion::kTomeCellSize;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN is carried as its bit pattern, because damages are written as 32-bit words.
    uint32_t nanWord;
    std::memcpy(&nanWord, &nan, sizeof nanWord);
    // Each row replaces one word at a byte offset. Offsets 8 to 28 are header counts and offsets,
    // and the later ones fall within records. Valid cells are 0 and 1, so cell 2 is just past the
    // end, while −1 is allowed and −2 is not. The last row sets a box minimum to 10 while its
    // maximum stays 2.
    struct Damage
    {
        const char* what;
        size_t at;
        uint32_t word;
    } damages[] = {
        {"object count past the bytes", 8, 3},
        {"huge object count", 8, 0xFFFFFFFFu},
        {"cell count over the limit", 12, occlusion::kMaxTomeCells + 1},
        {"gate count past the bytes", 16, 2},
        {"object offset past the end", 20, static_cast<uint32_t>(good.size())},
        {"object offset inside the header", 20, 4},
        {"unaligned cell offset", 24, static_cast<uint32_t>(cells + 1)},
        {"gate offset wrapping", 28, 0xFFFFFFF0u},
        {"object in a missing cell", objects + 4, 2},
        {"object cell below -1", objects + 4, static_cast<uint32_t>(-2)},
        {"gate to a missing cell", gates + 8, 5},
        {"NaN cell corner", cells, nanWord},
        {"inside-out object box", objects + 8, 0x41200000u /* 10 */},
    };
    for (const Damage& damage : damages)
    {
        // Starting from the good bytes each time means a refusal can come only from this row's
        // damage.
        std::vector<uint8_t> bytes = good;
        PutWord(bytes, damage.at, damage.word);
        EXPECT_EQ(Tome::Load(bytes.data(), bytes.size()), nullptr) << damage.what;
    }
    // Cuts the file at each multiple of four below its full length, from zero bytes on, so the end
    // falls in the header and in every kind of record.
    for (size_t size = 0; size < good.size(); size += 4)
        EXPECT_EQ(Tome::Load(good.data(), size), nullptr) << size;
}
} // namespace tometests
