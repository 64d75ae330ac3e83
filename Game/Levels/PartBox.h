#pragma once
// PartBox: a box of parts placed in a level, collected by the contraption; an announcing box sends BoxAnnouncement.
// Declared here so that the game's events can carry it; its members come with its own work.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class PartBox : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PartBox, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
