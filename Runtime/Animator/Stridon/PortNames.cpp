/*
 * Keeps the built-in value names in a fixed order and pairs each with its CRC-32. The first call
 * of StridonPortNames hashes the whole list; later calls, including those through GetPortNameID,
 * read the finished table.
 */
#include "Runtime/Animator/Stridon/PortNames.h"

#include <array>

#include "Runtime/Core/Hash.h"

namespace stridon
{
namespace
{
// The position of a name is its index, so inserting or reordering entries shifts the constants
// that point here, such as kGravityWeightPort. A new name also needs kPortNameCount raised; a
// count larger than the list would leave null names to be hashed.
constexpr const char* kNames[kPortNameCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax",
    "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB", "WeightC",
    "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime", "DeltaTime",
    "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI",
    "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition", "NextStateStartTime",
    "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight", "TransitionTime",
    "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT", "LeftFoot.WeightR",
    "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX", "RightFootX", "LeftFootSpeedT",
    "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ", "RightFootStableT",
    "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX",
    "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX", "PositionY", "PositionZ", "QuaternionX",
    "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve"};
}  // namespace

const PortName* StridonPortNames()
{
    // A function-local static: its initialisation is guarded, so concurrent first use is safe.
    static const std::array<PortName, kPortNameCount> s_Table = [] {
        std::array<PortName, kPortNameCount> table{};
        for (int i = 0; i < kPortNameCount; ++i)
            table[static_cast<size_t>(i)] = {CRC32(kNames[i]), kNames[i]};
        return table;
    }();
    // The table and the literals its names point to last for the whole program, so callers may
    // keep the pointers.
    return s_Table.data();
}

uint32_t GetPortNameID(int index)
{
    // The range is tested first, so a negative or too large index never reaches the table.
    return index >= 0 && index < kPortNameCount ? StridonPortNames()[index].id : 0;
}
}  // namespace stridon
