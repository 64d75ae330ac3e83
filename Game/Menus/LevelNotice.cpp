/*
 * Shows one of a set of line objects for a limited time and hides the others. Show restarts the
 * clock and hands its index to ShowOnly; Update adds up game time and, at kShownSeconds, calls
 * ShowOnly(-1) to hide them all.
 */
#include "Game/Menus/LevelNotice.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::LevelNotice, Game::kGameImage, "", "LevelNotice")
{
    MANAGED_FIELD(lines);
    MANAGED_FIELD(shownLine).Private().NotSerialized();
    MANAGED_FIELD(shownFor).Private().NotSerialized();
    MANAGED_METHOD(ShowInScene);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(get_ShownLine);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
}

namespace Game
{
void LevelNotice::ShowInScene(int32_t line)
{
    if (managed::Ref<LevelNotice> notice = ZelvoEngine::Object::FindObjectOfType<LevelNotice>())
        notice->Show(line);
}

void LevelNotice::Show(int32_t line)
{
    shownFor = 0;
    ShowOnly(line);
}

void LevelNotice::Awake() { ShowOnly(-1); }

void LevelNotice::Update()
{
    if (shownLine < 0)
        return;
    shownFor += ZelvoEngine::Time::get_deltaTime();
    if (shownFor >= kShownSeconds)
        ShowOnly(-1);
}

void LevelNotice::ShowOnly(int32_t line)
{
    // Cleared first, so an index outside the list or on an empty slot hides every line and leaves
    // Update nothing to time.
    shownLine = -1;
    for (int32_t i = 0; lines && i < lines->get_Count(); ++i)
        if (managed::Ref<ZelvoEngine::GameObject> object = lines->get_Item(i))
        {
            object->SetActive(i == line);
            if (i == line)
                shownLine = line;
        }
}
}  // namespace Game
