#include "Game/Contraption/PartKind.h"

#include <iterator>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/Numbers.h"

namespace Game
{
MANAGED_ENUM(PartKind, kGameImage, "", "PartKind")
MANAGED_ENUM_NAMES(PartKind, {"None", PartKind::None},
                   {"Lift", PartKind::Lift},
                   {"SmallLift", PartKind::SmallLift},
                   {"LargeLift", PartKind::LargeLift},
                   {"Propeller", PartKind::Propeller},
                   {"WoodFrame", PartKind::WoodFrame},
                   {"Ballast", PartKind::Ballast},
                   {"SmallWheel", PartKind::SmallWheel},
                   {"Part8", PartKind::Part8},
                   {"Balloon", PartKind::Balloon},
                   {"Core", PartKind::Core},
                   {"SmallBalloon", PartKind::SmallBalloon},
                   {"LargeBalloon", PartKind::LargeBalloon},
                   {"Holder", PartKind::Holder},
                   {"StackPartA", PartKind::StackPartA},
                   {"Decoupler", PartKind::Decoupler},
                   {"Engine", PartKind::Engine},
                   {"Part17", PartKind::Part17},
                   {"MetalFrame", PartKind::MetalFrame},
                   {"LargeWheel", PartKind::LargeWheel},
                   {"StackPartB", PartKind::StackPartB},
                   {"Part21", PartKind::Part21},
                   {"BrakingPropeller", PartKind::BrakingPropeller},
                   {"MotorWheel", PartKind::MotorWheel},
                   {"SpringPusher", PartKind::SpringPusher},
                   {"SmallEngine", PartKind::SmallEngine},
                   {"LargeEngine", PartKind::LargeEngine},
                   {"WideWheel", PartKind::WideWheel},
                   {"Suspension", PartKind::Suspension},
                   {"Part29", PartKind::Part29},
                   {"Rope", PartKind::Rope},
                   {"Part31", PartKind::Part31},
                   {"WidePartA", PartKind::WidePartA},
                   {"Part33", PartKind::Part33},
                   {"Part34", PartKind::Part34},
                   {"Part35", PartKind::Part35},
                   {"GoalPartA", PartKind::GoalPartA},
                   {"Part37", PartKind::Part37},
                   {"HeavyWheel", PartKind::HeavyWheel},
                   {"Part39", PartKind::Part39},
                   {"Part40", PartKind::Part40},
                   {"Part41", PartKind::Part41},
                   {"GoalPartB", PartKind::GoalPartB},
                   {"TetherAnchor", PartKind::TetherAnchor},
                   {"Part44", PartKind::Part44},
                   {"WidePartB", PartKind::WidePartB})

namespace
{
const char* const kNames[] = {"None", "Lift", "SmallLift", "LargeLift", "Propeller", "WoodFrame", "Ballast", "SmallWheel", "Part8", "Balloon", "Core", "SmallBalloon", "LargeBalloon", "Holder", "StackPartA", "Decoupler", "Engine", "Part17", "MetalFrame", "LargeWheel", "StackPartB", "Part21", "BrakingPropeller", "MotorWheel", "SpringPusher", "SmallEngine", "LargeEngine", "WideWheel", "Suspension", "Part29", "Rope", "Part31", "WidePartA", "Part33", "Part34", "Part35", "GoalPartA", "Part37", "HeavyWheel", "Part39", "Part40", "Part41", "GoalPartB", "TetherAnchor", "Part44", "WidePartB"};
}  // namespace

managed::Ref<managed::String> PartKindName(int32_t kind)
{
    if (kind >= 0 && kind < static_cast<int32_t>(std::size(kNames)))
        return managed::String::FromUtf8(kNames[kind]);
    return managed::Int32::ToString(kind);
}
}  // namespace Game
