/*
 * Connects the part kinds with their names in two ways. The enum registration pairs every name
 * with its enumerator for the managed side, while PartKindName turns a plain number into text
 * through a table indexed by that number. Both lists repeat the members of the enum, so a new kind
 * has to be entered in the enum and in both lists. The lookup holds no changing state and needs no
 * setup call.
 */
#include "Game/Contraption/PartKind.h"

#include <iterator>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/Numbers.h"

namespace Game
{
// Each pair names its enumerator outright, so a pair stays right wherever it stands in the list.
// The table below has no such link.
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
                   {"TiltWing", PartKind::TiltWing},
                   {"BrakingPropeller", PartKind::BrakingPropeller},
                   {"MotorWheel", PartKind::MotorWheel},
                   {"SpringPusher", PartKind::SpringPusher},
                   {"SmallEngine", PartKind::SmallEngine},
                   {"LargeEngine", PartKind::LargeEngine},
                   {"WideWheel", PartKind::WideWheel},
                   {"Suspension", PartKind::Suspension},
                   {"ShapeSwitch", PartKind::ShapeSwitch},
                   {"Rope", PartKind::Rope},
                   {"PlainHoldable", PartKind::PlainHoldable},
                   {"WidePartA", PartKind::WidePartA},
                   {"Part33", PartKind::Part33},
                   {"Part34", PartKind::Part34},
                   {"PulseThruster", PartKind::PulseThruster},
                   {"GoalPartA", PartKind::GoalPartA},
                   {"SinglePulseThruster", PartKind::SinglePulseThruster},
                   {"HeavyWheel", PartKind::HeavyWheel},
                   {"Wing", PartKind::Wing},
                   {"Pusher", PartKind::Pusher},
                   {"PressingWheel", PartKind::PressingWheel},
                   {"GoalPartB", PartKind::GoalPartB},
                   {"TetherAnchor", PartKind::TetherAnchor},
                   {"Stretch", PartKind::Stretch},
                   {"WidePartB", PartKind::WidePartB})

namespace
{
// The position is the kind's number, so the order must follow the enum's values without a gap:
// "Engine" stands at index 16 because PartKind::Engine is 16. Inserting an entry in the middle
// would shift the names after it, and those names are stored data.
const char* const kNames[] = {"None", "Lift", "SmallLift", "LargeLift", "Propeller", "WoodFrame", "Ballast", "SmallWheel", "Part8", "Balloon", "Core", "SmallBalloon", "LargeBalloon", "Holder", "StackPartA", "Decoupler", "Engine", "Part17", "MetalFrame", "LargeWheel", "StackPartB", "TiltWing", "BrakingPropeller", "MotorWheel", "SpringPusher", "SmallEngine", "LargeEngine", "WideWheel", "Suspension", "ShapeSwitch", "Rope", "PlainHoldable", "WidePartA", "Part33", "Part34", "PulseThruster", "GoalPartA", "SinglePulseThruster", "HeavyWheel", "Wing", "Pusher", "PressingWheel", "GoalPartB", "TetherAnchor", "Stretch", "WidePartB"};
}  // namespace

managed::Ref<managed::String> PartKindName(int32_t kind)
{
    // The argument is a raw number and may lie outside the enum, so both ends are checked. With 46
    // names, 45 gives "WidePartB", while 46 and -1 go on to the number text.
    if (kind >= 0 && kind < static_cast<int32_t>(std::size(kNames)))
        return managed::String::FromUtf8(kNames[kind]);
    // An unnamed kind still gets a text of its own, for example "46".
    return managed::Int32::ToString(kind);
}
}  // namespace Game
