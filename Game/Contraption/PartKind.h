#pragma once
// PartKind: the kinds of contraption parts by number. The member names are stored data: the part
// value table and the layout digest name kinds by them, and progress records key on them.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace Game
{
enum class PartKind : int32_t
{
    None = 0,
    Lift = 1,
    SmallLift = 2,
    LargeLift = 3,
    Propeller = 4,
    WoodFrame = 5,
    Ballast = 6,
    SmallWheel = 7,
    Part8 = 8,
    Balloon = 9,
    Core = 10,
    SmallBalloon = 11,
    LargeBalloon = 12,
    Holder = 13,
    StackPartA = 14,
    Decoupler = 15,
    Engine = 16,
    Part17 = 17,
    MetalFrame = 18,
    LargeWheel = 19,
    StackPartB = 20,
    TiltWing = 21,
    BrakingPropeller = 22,
    MotorWheel = 23,
    SpringPusher = 24,
    SmallEngine = 25,
    LargeEngine = 26,
    WideWheel = 27,
    Suspension = 28,
    ShapeSwitch = 29,
    Rope = 30,
    PlainHoldable = 31,
    WidePartA = 32,
    Part33 = 33,
    Part34 = 34,
    PulseThruster = 35,
    GoalPartA = 36,
    SinglePulseThruster = 37,
    HeavyWheel = 38,
    Wing = 39,
    Pusher = 40,
    PressingWheel = 41,
    GoalPartB = 42,
    TetherAnchor = 43,
    Stretch = 44,
    WidePartB = 45,
};
MANAGED_ENUM_DECL(PartKind)

// The member name of a kind; its number as text for a kind without a name.
managed::Ref<managed::String> PartKindName(int32_t kind);
}  // namespace Game
