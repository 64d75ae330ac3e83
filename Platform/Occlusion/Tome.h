#pragma once
// A loaded tome: its own copy of the stored bytes and the records read from
// them. Every count, offset, cell index and box is checked at load.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Occlusion/TomeFormat.h"

namespace occlusion
{
class Tome
{
public:
    // Null when the bytes are no tome or a damaged one. A tome of an older
    // version loads with status kTomeOldVersion and no records.
    static Tome* Load(const uint8_t* data, size_t size);

    int GetStatus() const { return m_Status; }
    const uint8_t* GetData() const { return m_Bytes.data(); }
    size_t GetSize() const { return m_Bytes.size(); }

    int GetObjectCount() const { return static_cast<int>(m_Objects.size()); }
    int GetCellCount() const { return static_cast<int>(m_Cells.size()); }
    int GetGateCount() const { return static_cast<int>(m_Gates.size()); }
    // Bounds-checked by the caller with the counts above.
    const TomeObject& GetObject(int index) const { return m_Objects[static_cast<size_t>(index)]; }
    const TomeCell& GetCell(int index) const { return m_Cells[static_cast<size_t>(index)]; }
    const TomeGate& GetGate(int index) const { return m_Gates[static_cast<size_t>(index)]; }
    // The gates that touch a cell: GetCellGates(cell)[0 .. GetCellGateCount(cell)).
    const int32_t* GetCellGates(int cell) const { return m_CellGates.data() + m_CellGateStart[static_cast<size_t>(cell)]; }
    int GetCellGateCount(int cell) const
    {
        return static_cast<int>(m_CellGateStart[static_cast<size_t>(cell) + 1] - m_CellGateStart[static_cast<size_t>(cell)]);
    }

private:
    Tome() = default;
    bool Parse();
    void IndexCellGates();

    int m_Status = kTomeUsable;
    std::vector<uint8_t> m_Bytes;
    std::vector<TomeObject> m_Objects;
    std::vector<TomeCell> m_Cells;
    std::vector<TomeGate> m_Gates;
    std::vector<uint32_t> m_CellGateStart;
    std::vector<int32_t> m_CellGates;
};
} // namespace occlusion
