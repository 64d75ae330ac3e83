#pragma once
// LanguagePrefabSwitcher: while the game's language is the special one (the localisation's code for
// the system language value 6), the scene object of a fixed name is replaced by the special
// variant; when the language changes away from it, the default variant is put back. Each
// replacement is a fresh clone under the same name, so the next swap finds it again.
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LanguagePrefabSwitcher : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LanguagePrefabSwitcher, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kTargetName = "LanguageVariant";
    static constexpr int32_t kSpecialSystemLanguage = 6;

    // Start: listens to language changes and applies the current language at once.
    void Start();
    // OnDestroy: stops listening.
    void OnDestroy();
    void ResetSwapped() { swapped = false; }
    void OnLanguageChanged(LanguageChanged event);
    // Clones the prefab at the target's place under the target's parent, with the name, and
    // destroys the target (renamed first, so that a lookup by name in the same frame finds the
    // clone). Scale and other state of the target are not carried over.
    static void ReplaceObject(managed::Ref<ZelvoEngine::GameObject> target, managed::Ref<ZelvoEngine::GameObject> prefab,
                              managed::Ref<managed::String> name);

    managed::Ref<ZelvoEngine::GameObject> specialPrefab;
    managed::Ref<ZelvoEngine::GameObject> defaultPrefab;
    bool swapped = false;

private:
    managed::Ref<managed::Delegate<void(LanguageChanged)>> Listener();
};
}  // namespace Game
