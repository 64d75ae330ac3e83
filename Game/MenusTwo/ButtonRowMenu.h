#pragma once
// ButtonRowMenu: a folded panel whose buttons are made at run time from prefabs in the resources:
// a compact set of two for the language that wants it (or when the configuration asks for it),
// else a full set of three. Each button sends its own message to the menu controller. A language
// change across the compact language rebuilds the row and folds it again for its entry; the
// configuration can switch the whole row off.
#include "Game/Framework/GameEvents.h"
#include "Game/MenusTwo/AnimatedPanel.h"

namespace Game
{
class ButtonRowMenu : public AnimatedPanel
{
    MANAGED_CLASS(ButtonRowMenu, AnimatedPanel)
public:
    static constexpr const char* kResourceFolder = "MenuRow/";
    // Every clone's name holds this.
    static constexpr const char* kCloneMarker = "RowButton";
    // The localisation's code of the engine's system language 6.
    static constexpr int32_t kCompactSystemLanguage = 6;

    bool CompactSet = false;

    void Start() override;
    void OnLanguageChanged(LanguageChanged change);
    void OnDestroy();
    void AddButton(managed::Ref<managed::String> name, managed::Ref<managed::String> message);

private:
    static managed::Ref<managed::String> CompactLanguage();
    static bool CompactWanted();
    void BuildSet(bool compact);
};
}  // namespace Game
