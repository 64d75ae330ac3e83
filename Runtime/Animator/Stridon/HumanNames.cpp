/*
 * Builds the names of the human animation values from one table of words, and finds a value's
 * position from the CRC32 of its name. BuildHumanValueNames must run before any lookup, as it
 * fills both the names and the sorted hash table in static storage. The names are indexed by
 * position and the hashes are ordered by hash, so each hash entry carries its position along.
 */
#include "Runtime/Animator/Stridon/HumanNames.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Hash.h"

namespace stridon
{
namespace
{
// Fingers, phalanges, finger muscles, bones, muscles, in this order.
const char* const kHumanNameList[] = {
    "Thumb", "Index", "Middle", "Ring", "Little",
    "Proximal", "Intermediate", "Distal",
    "1 Stretched", "Spread", "2 Stretched", "3 Stretched",
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up",
    "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up",
    "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
    "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back",
    "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch",
    "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up",
    "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
    "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out",
};
// Catches a missing or extra entry, but not two entries in the wrong order.
static_assert(sizeof(kHumanNameList) / sizeof(kHumanNameList[0]) == 5 + 3 + 4 + 24 + 52);

// Each offset is the sum of the group sizes before it: 5, then 5 + 3, then 8 + 4, then 12 + 24.
// BoneName(5) thus reads entry 17, "LeftFoot".
constexpr int kFingerNames = 0;
constexpr int kPhalanxNames = 5;
constexpr int kFingerDoFNames = 8;
constexpr int kBoneNames = 12;
constexpr int kMuscleNames = 36;
constexpr size_t kNameLength = 128;
// The end bones of the goals, in goal order.
constexpr int kGoalEndBones[4] = {5, 6, 17, 18};

char s_ValueNames[kHumanValueCount][kNameLength];
HumanValueHash s_ValueHashes[kHumanValueCount];

// Bounded appends: a name longer than 127 characters is cut.
void Append(char* name, const char* text)
{
    const size_t used = std::strlen(name);
    // strncat writes its terminator after the copied characters, so one place is held back: with
    // 120 used, at most 7 more fit.
    if (used + 1 < kNameLength)
        std::strncat(name, text, kNameLength - 1 - used);
}

void Write(int position, std::initializer_list<const char*> parts)
{
    char* name = s_ValueNames[position];
    // Emptied first, so that building again replaces the name rather than adding to it.
    name[0] = '\0';
    for (const char* part : parts)
        Append(name, part);
}
}  // namespace

// These five accessors do not check their index; it must lie within its group.
const char* FingerName(int finger) { return kHumanNameList[kFingerNames + finger]; }
const char* PhalanxName(int phalanx) { return kHumanNameList[kPhalanxNames + phalanx]; }
const char* FingerDoFName(int dof) { return kHumanNameList[kFingerDoFNames + dof]; }
const char* BoneName(int bone) { return kHumanNameList[kBoneNames + bone]; }
const char* MuscleName(int muscle) { return kHumanNameList[kMuscleNames + muscle]; }

void BuildHumanValueNames()
{
    static const char* const kAxes[7] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
    // The order of the loops below fixes every position: 0 to 13 motion and root, 14 to 41 goals,
    // 42 to 93 muscles, 94 to 133 fingers. "RightHand.Index.Spread" is 94 + 20 + 4 + 1 = 119.
    int position = 0;
    for (const char* base : {"Motion", "Root"})
        for (const char* axis : kAxes)
            Write(position++, {base, axis});
    for (int bone : kGoalEndBones)
        for (const char* axis : kAxes)
            Write(position++, {BoneName(bone), axis});
    for (int muscle = 0; muscle < 52; ++muscle)
        Write(position++, {MuscleName(muscle)});
    for (const char* hand : {"LeftHand.", "RightHand."})
        for (int finger = 0; finger < 5; ++finger)
            for (int dof = 0; dof < 4; ++dof)
                Write(position++, {hand, FingerName(finger), ".", FingerDoFName(dof)});
    for (int i = 0; i < kHumanValueCount; ++i)
        s_ValueHashes[i] = {i, CRC32(s_ValueNames[i])};
    // FindHumanValue searches by halves and needs ascending hashes.
    std::sort(s_ValueHashes, s_ValueHashes + kHumanValueCount,
              [](const HumanValueHash& a, const HumanValueHash& b) { return a.hash < b.hash; });
}

const char* HumanValueName(int position)
{
    return s_ValueNames[position];
}

// The entries come in hash order, so the index of an entry is not its position.
const HumanValueHash* HumanValueHashes()
{
    return s_ValueHashes;
}

int32_t FindHumanValue(uint32_t hash)
{
    const HumanValueHash* begin = s_ValueHashes;
    const HumanValueHash* end = begin + kHumanValueCount;
    const HumanValueHash* found =
        std::lower_bound(begin, end, hash, [](const HumanValueHash& a, uint32_t h) { return a.hash < h; });
    // The search gives the first hash not below the wanted one, which may be a larger hash or the
    // end, so equality is tested. An entry with an empty name also answers -1.
    return found != end && found->hash == hash && s_ValueNames[found->position][0] != '\0' ? found->position : -1;
}
}  // namespace stridon
