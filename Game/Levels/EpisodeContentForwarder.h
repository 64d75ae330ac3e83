#pragma once
// EpisodeContentForwarder: gives the scene's level grid screen the levels of its episode. Its
// action, Apply, runs when the menus' button is pressed; a missing screen object, component or
// episode ends it with the runtime's null-reference error.
#include "Game/Levels/LevelCatalog.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class EpisodeContentForwarder : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EpisodeContentForwarder, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kScreenObjectName = "LevelListScreen";

    void Apply();

    managed::Ref<LevelList> episode;
};
}  // namespace Game
