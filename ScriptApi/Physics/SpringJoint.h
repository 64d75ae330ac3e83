#pragma once
// ZelvoEngine.SpringJoint: a spring keeping the connected bodies within a
// distance range.
#include "ScriptApi/Physics/Joint.h"

namespace ZelvoEngine
{
class SpringJoint : public Joint
{
    MANAGED_CLASS(SpringJoint, Joint)
public:
    void set_spring(float value);
    float get_damper();
    void set_damper(float value);
    float get_minDistance();
    void set_minDistance(float value);
    float get_maxDistance();
    void set_maxDistance(float value);
};
}  // namespace ZelvoEngine
