#pragma once
// EmptyTrayNote: the feeding game's line under its character. While the tray holds treats it is the
// hint to drag one up; once the tray is empty it says where treats come from, the levels, and from
// then on the levels hide treats to find (the collectibles of the player's progress are switched
// on), so that the note stays true.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace ZelvoEngine
{
class GameObject;
}

namespace Game
{
class FeedingGame;

class EmptyTrayNote : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EmptyTrayNote, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<FeedingGame> game;
    managed::Ref<ZelvoEngine::GameObject> hint;
    managed::Ref<ZelvoEngine::GameObject> note;

    void Update();
};
}  // namespace Game
