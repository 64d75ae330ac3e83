#pragma once
// NoiseCritter: a level creature that wakes when the sounds near it add up; it announces itself with PartAlerted.
// Declared here so that the game's events can carry it; its members come with its own work.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class NoiseCritter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NoiseCritter, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
