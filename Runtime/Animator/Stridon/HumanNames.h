#pragma once
// The names of the humanoid model: the static list of finger, phalanx, finger muscle, bone and
// muscle names, and the table of the 134 scalar values a humanoid clip carries by position
// (motion, root, the four goals, the 52 muscles, the 40 finger muscles) with each name's CRC-32,
// so that a value can be found by position and a position by the hash of its name.

#include <cstdint>

namespace stridon
{
inline constexpr int kHumanValueCount = 134;
// Positions of the value table.
inline constexpr int kMotionValueStart = 0;
inline constexpr int kRootValueStart = 7;
inline constexpr int kGoalValueStart = 14;
inline constexpr int kMuscleValueStart = 42;
inline constexpr int kLeftFingerValueStart = 94;
inline constexpr int kRightFingerValueStart = 114;

// No bounds checks: callers pass valid indices.
const char* FingerName(int finger);    // 0-4
const char* PhalanxName(int phalanx);  // 0-2
const char* FingerDoFName(int dof);    // 0-3
const char* BoneName(int bone);        // 0-23
const char* MuscleName(int muscle);    // 0-51

struct HumanValueHash
{
    int32_t position = 0;
    uint32_t hash = 0;
};

// Fills the value names and their hash pairs, sorted by hash. The animator module builds it once
// when it registers; building again gives the same table. Main thread.
void BuildHumanValueNames();
// "" before the table is built.
const char* HumanValueName(int position);
// The kHumanValueCount pairs in ascending hash order.
const HumanValueHash* HumanValueHashes();
// The position whose name has this CRC-32, or -1.
int32_t FindHumanValue(uint32_t hash);
}  // namespace stridon
