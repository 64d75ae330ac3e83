#pragma once
// The status word every tile-library operation answers: one result bit at the top (failed,
// succeeded, running) and detail bits in the low 24 bits.

#include <cstdint>

typedef uint32_t dtQueryStatus;
// A polygon or run-time connection: salt, tile slot and polygon index packed; 0 is none.
typedef uint32_t dtPolyRef;

inline constexpr dtQueryStatus kStatusFailed = 0x80000000u;
inline constexpr dtQueryStatus kStatusSucceeded = 0x40000000u;
inline constexpr dtQueryStatus kStatusRunning = 0x20000000u;

inline constexpr dtQueryStatus kDetailBadMagic = 0x1;
inline constexpr dtQueryStatus kDetailBadVersion = 0x2;
// No memory, or no free tile slot.
inline constexpr dtQueryStatus kDetailNoMemory = 0x4;
inline constexpr dtQueryStatus kDetailBadArgument = 0x8;
inline constexpr dtQueryStatus kDetailOutputFull = 0x10;
inline constexpr dtQueryStatus kDetailNodesExhausted = 0x20;
inline constexpr dtQueryStatus kDetailPartialPath = 0x40;
inline constexpr dtQueryStatus kStatusDetailMask = 0x00FFFFFFu;

inline bool dtStatusFailed(dtQueryStatus status) { return (status & kStatusFailed) != 0; }
inline bool dtStatusSucceeded(dtQueryStatus status) { return (status & kStatusSucceeded) != 0; }
inline bool dtStatusRunning(dtQueryStatus status) { return (status & kStatusRunning) != 0; }
inline bool dtStatusHasDetail(dtQueryStatus status, dtQueryStatus detail) { return (status & detail) != 0; }
inline dtQueryStatus dtStatusDetail(dtQueryStatus status) { return status & kStatusDetailMask; }
