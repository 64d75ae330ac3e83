/*
 * Serialises a tome description into one byte vector: a header of eight words, then the object,
 * cell and gate records with nothing between them. WriteTome works out the offsets from the
 * format's record sizes first and then appends the records in that same order. The offsets hold
 * only while the fields appended for a record add up to its size constant, so the two must change
 * together.
 */
#include "tools/OcclusionTome/TomeWriter.h"

#include <cstring>

namespace occlusiontome
{
namespace writer_detail
{
// Lowest byte first whatever the host's byte order: 0x11223344 is stored as 44 33 22 11.
void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(word >> shift));
}

void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    // The cast keeps the two's complement bits, so -1 becomes FF FF FF FF.
    AppendWord(bytes, static_cast<uint32_t>(value));
}

void AppendFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t word;
    // Copies the bit pattern rather than converting the value: 1.0 becomes 0x3F800000, not 1.
    std::memcpy(&word, &value, sizeof word);
    AppendWord(bytes, word);
}

void AppendBox(std::vector<uint8_t>& bytes, const occlusion::TomeBox& box)
{
    for (float value : box.minimum)
        AppendFloat(bytes, value);
    for (float value : box.maximum)
        AppendFloat(bytes, value);
}
} // namespace writer_detail

// The corners are stored as given, without ordering them, so the smaller values must come first.
occlusion::TomeBox MakeBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
{
    occlusion::TomeBox box;
    box.minimum[0] = minX;
    box.minimum[1] = minY;
    box.minimum[2] = minZ;
    box.maximum[0] = maxX;
    box.maximum[1] = maxY;
    box.maximum[2] = maxZ;
    return box;
}

std::vector<uint8_t> WriteTome(const TomeDescription& description)
{
    using namespace writer_detail;
    const uint32_t objectCount = static_cast<uint32_t>(description.objects.size());
    const uint32_t cellCount = static_cast<uint32_t>(description.cells.size());
    const uint32_t gateCount = static_cast<uint32_t>(description.gates.size());
    // Offsets count from the tome's first byte. An empty list takes no room: without objects,
    // cellOffset equals objectOffset.
    const uint32_t objectOffset = static_cast<uint32_t>(occlusion::kTomeHeaderSize);
    const uint32_t cellOffset = objectOffset + objectCount * static_cast<uint32_t>(occlusion::kTomeObjectSize);
    const uint32_t gateOffset = cellOffset + cellCount * static_cast<uint32_t>(occlusion::kTomeCellSize);

    std::vector<uint8_t> bytes;
    bytes.reserve(gateOffset + gateCount * occlusion::kTomeGateSize);
    AppendWord(bytes, occlusion::kTomeMagic);
    // Taken from the description, so a caller can write a tome with another version number than
    // the current one.
    AppendWord(bytes, description.version);
    for (uint32_t word : {objectCount, cellCount, gateCount, objectOffset, cellOffset, gateOffset})
        AppendWord(bytes, word);
    for (const occlusion::TomeObject& object : description.objects)
    {
        AppendInt(bytes, object.tableIndex);
        AppendInt(bytes, object.cell);
        AppendBox(bytes, object.box);
    }
    for (const occlusion::TomeCell& cell : description.cells)
        AppendBox(bytes, cell.box);
    for (const occlusion::TomeGate& gate : description.gates)
    {
        AppendInt(bytes, gate.tableIndex);
        AppendInt(bytes, gate.cellA);
        AppendInt(bytes, gate.cellB);
        AppendBox(bytes, gate.box);
    }
    return bytes;
}
} // namespace occlusiontome
