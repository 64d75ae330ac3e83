#pragma once
// LevelListScreen: stand-in for the menu screen that lists an episode's levels (the screen itself
// comes with the menus).
#include "Game/Levels/LevelCatalog.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelListScreen : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelListScreen, ZelvoEngine::MonoBehaviour)
public:
    using LevelEntries = managed::List<managed::Ref<LevelInfo>>;

    void set_Content(managed::Ref<LevelEntries> value) { content = std::move(value); }

    managed::Ref<LevelEntries> content;
};
}  // namespace Game
