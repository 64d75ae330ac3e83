#pragma once
// The stored form of a tome, all little-endian 32-bit words:
//
//   header: magic, version, object count, cell count, gate count,
//           object offset, cell offset, gate offset (bytes from the start)
//   object: table index, cell (-1: in no cell), box minimum xyz, box maximum xyz
//   cell:   box minimum xyz, box maximum xyz
//   gate:   table index, cell A, cell B, portal box minimum xyz, portal box maximum xyz
//
// A tome from an older bake keeps its magic with a lower version.

#include <cstddef>
#include <cstdint>

namespace occlusion
{
constexpr uint32_t kTomeMagic = 0x454D4F54; // "TOME"
constexpr uint32_t kTomeVersion = 2;

constexpr size_t kTomeHeaderSize = 8 * 4;
constexpr size_t kTomeObjectSize = 8 * 4;
constexpr size_t kTomeCellSize = 6 * 4;
constexpr size_t kTomeGateSize = 9 * 4;

// Larger tomes are refused: a query keeps its walk state in the caller's fixed block.
constexpr uint32_t kMaxTomeCells = 8192;
constexpr uint32_t kMaxTomeGates = 65536;
constexpr uint32_t kMaxTomeObjects = 1u << 20;

// Tome status.
enum
{
    kTomeUsable = 0,
    kTomeOldVersion = 1,
};

struct TomeBox
{
    float minimum[3] = {0, 0, 0};
    float maximum[3] = {0, 0, 0};
};

struct TomeObject
{
    int32_t tableIndex = 0;
    int32_t cell = -1;
    TomeBox box;
};

struct TomeCell
{
    TomeBox box;
};

struct TomeGate
{
    int32_t tableIndex = 0;
    int32_t cellA = 0;
    int32_t cellB = 0;
    TomeBox box;
};
} // namespace occlusion
