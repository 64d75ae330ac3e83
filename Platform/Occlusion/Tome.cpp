#include "Platform/Occlusion/Tome.h"

#include <cmath>
#include <cstring>
#include <new>

namespace occlusion
{
namespace tome_detail
{
uint32_t ReadWord(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

float ReadFloat(const uint8_t* at)
{
    const uint32_t word = ReadWord(at);
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// Finite, and not inside out: a NaN box would pass no test and so could hide what planes show.
bool ReadBox(const uint8_t* at, TomeBox& box)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        box.minimum[axis] = ReadFloat(at + 4 * axis);
        box.maximum[axis] = ReadFloat(at + 12 + 4 * axis);
        if (!std::isfinite(box.minimum[axis]) || !std::isfinite(box.maximum[axis]) ||
            box.minimum[axis] > box.maximum[axis])
            return false;
    }
    return true;
}

// The records [offset, offset + count × recordSize) lie inside the tome, past its header, word aligned.
bool RegionFits(uint32_t offset, uint32_t count, size_t recordSize, size_t size)
{
    if (count == 0)
        return true;
    if (offset % 4 != 0 || offset < kTomeHeaderSize)
        return false;
    const uint64_t end = static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * recordSize;
    return end <= size;
}
} // namespace tome_detail

Tome* Tome::Load(const uint8_t* data, size_t size)
{
    using tome_detail::ReadWord;
    if (data == nullptr || size < 8 || ReadWord(data) != kTomeMagic)
        return nullptr;
    const uint32_t version = ReadWord(data + 4);
    if (version > kTomeVersion || version == 0)
        return nullptr;
    Tome* tome = new (std::nothrow) Tome;
    if (tome == nullptr)
        return nullptr;
    tome->m_Bytes.assign(data, data + size);
    if (version < kTomeVersion)
    {
        tome->m_Status = kTomeOldVersion;
        return tome;
    }
    if (!tome->Parse())
    {
        delete tome;
        return nullptr;
    }
    return tome;
}

bool Tome::Parse()
{
    using namespace tome_detail;
    const uint8_t* data = m_Bytes.data();
    const size_t size = m_Bytes.size();
    if (size < kTomeHeaderSize)
        return false;
    const uint32_t objectCount = ReadWord(data + 8);
    const uint32_t cellCount = ReadWord(data + 12);
    const uint32_t gateCount = ReadWord(data + 16);
    const uint32_t objectOffset = ReadWord(data + 20);
    const uint32_t cellOffset = ReadWord(data + 24);
    const uint32_t gateOffset = ReadWord(data + 28);
    if (objectCount > kMaxTomeObjects || cellCount > kMaxTomeCells || gateCount > kMaxTomeGates)
        return false;
    if (!RegionFits(objectOffset, objectCount, kTomeObjectSize, size) ||
        !RegionFits(cellOffset, cellCount, kTomeCellSize, size) ||
        !RegionFits(gateOffset, gateCount, kTomeGateSize, size))
        return false;

    const int32_t cells = static_cast<int32_t>(cellCount);
    m_Cells.resize(cellCount);
    for (uint32_t i = 0; i < cellCount; ++i)
        if (!ReadBox(data + cellOffset + i * kTomeCellSize, m_Cells[i].box))
            return false;
    m_Objects.resize(objectCount);
    for (uint32_t i = 0; i < objectCount; ++i)
    {
        const uint8_t* at = data + objectOffset + static_cast<size_t>(i) * kTomeObjectSize;
        TomeObject& object = m_Objects[i];
        object.tableIndex = static_cast<int32_t>(ReadWord(at));
        object.cell = static_cast<int32_t>(ReadWord(at + 4));
        if (object.cell < -1 || object.cell >= cells || !ReadBox(at + 8, object.box))
            return false;
    }
    m_Gates.resize(gateCount);
    for (uint32_t i = 0; i < gateCount; ++i)
    {
        const uint8_t* at = data + gateOffset + static_cast<size_t>(i) * kTomeGateSize;
        TomeGate& gate = m_Gates[i];
        gate.tableIndex = static_cast<int32_t>(ReadWord(at));
        gate.cellA = static_cast<int32_t>(ReadWord(at + 4));
        gate.cellB = static_cast<int32_t>(ReadWord(at + 8));
        if (gate.cellA < 0 || gate.cellA >= cells || gate.cellB < 0 || gate.cellB >= cells ||
            !ReadBox(at + 12, gate.box))
            return false;
    }
    IndexCellGates();
    return true;
}

void Tome::IndexCellGates()
{
    m_CellGateStart.assign(m_Cells.size() + 1, 0);
    for (const TomeGate& gate : m_Gates)
    {
        ++m_CellGateStart[static_cast<size_t>(gate.cellA) + 1];
        if (gate.cellB != gate.cellA)
            ++m_CellGateStart[static_cast<size_t>(gate.cellB) + 1];
    }
    for (size_t cell = 1; cell < m_CellGateStart.size(); ++cell)
        m_CellGateStart[cell] += m_CellGateStart[cell - 1];
    m_CellGates.resize(m_CellGateStart.back());
    std::vector<uint32_t> next(m_CellGateStart.begin(), m_CellGateStart.end() - 1);
    for (size_t gate = 0; gate < m_Gates.size(); ++gate)
    {
        m_CellGates[next[static_cast<size_t>(m_Gates[gate].cellA)]++] = static_cast<int32_t>(gate);
        if (m_Gates[gate].cellB != m_Gates[gate].cellA)
            m_CellGates[next[static_cast<size_t>(m_Gates[gate].cellB)]++] = static_cast<int32_t>(gate);
    }
}
} // namespace occlusion
