#pragma once
// ResettableObject: a level object that a run can move, break or use up; the director replaces it by
// a fresh copy whenever the player goes back to building. Its number (from 1) names it across resets.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ResettableObject : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ResettableObject, ZelvoEngine::MonoBehaviour)
public:
    int32_t number = 0;

    int32_t get_Number() const { return number; }
    void set_Number(int32_t value) { number = value; }
};
}  // namespace Game
