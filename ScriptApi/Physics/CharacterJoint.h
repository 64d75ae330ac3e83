#pragma once
// ZelvoEngine.CharacterJoint: a joint with twist and swing limits, as for limbs. It adds no members to
// Joint; the class exists so that its engine objects get wrappers of their type.
#include "ScriptApi/Physics/Joint.h"

namespace ZelvoEngine
{
class CharacterJoint : public Joint
{
    MANAGED_CLASS(CharacterJoint, Joint)
};
}  // namespace ZelvoEngine
