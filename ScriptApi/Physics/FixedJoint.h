#pragma once
// ZelvoEngine.FixedJoint: a joint holding two bodies together as one. It adds no members to
// Joint; the class exists so that its engine objects get wrappers of their type.
#include "ScriptApi/Physics/Joint.h"

namespace ZelvoEngine
{
class FixedJoint : public Joint
{
    MANAGED_CLASS(FixedJoint, Joint)
};
}  // namespace ZelvoEngine
