/*
 * Exchanges one named scene object for a clone of one of two prefabs as the language changes.
 * Start subscribes to the language event and then passes the current language to the same handler,
 * so the first state and later changes take one path. The swapped flag remembers whether the
 * special variant was put in, which lets the handler leave the scene's own object alone until a
 * swap has been made.
 */
#include "Game/Framework/LanguagePrefabSwitcher.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/LocalizationManager.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::LanguagePrefabSwitcher, Game::kGameImage, "", "LanguagePrefabSwitcher")
{
    MANAGED_FIELD(specialPrefab);
    MANAGED_FIELD(defaultPrefab);
    MANAGED_FIELD(swapped).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(ResetSwapped);
    MANAGED_METHOD(OnLanguageChanged);
    MANAGED_METHOD(ReplaceObject);
}

namespace Game
{
using managed::Ref;
using managed::String;

// Makes a new delegate on each call. OnDestroy therefore removes with a different delegate object
// than Start added, and the removal relies on delegates matching by target and method.
Ref<managed::Delegate<void(LanguageChanged)>> LanguagePrefabSwitcher::Listener()
{
    return TypedEventHub<LanguageChanged>::Handler::FromMethod(Ref<LanguagePrefabSwitcher>(this),
                                                                &LanguagePrefabSwitcher::OnLanguageChanged);
}

void LanguagePrefabSwitcher::Start()
{
    TypedEventHub<LanguageChanged>::AddListener(Listener());
    Ref<LocalizationManager> localization = LocalizationManager::get_Instance();
    // Without a localization manager the language is null, which the handler treats as not
    // special.
    OnLanguageChanged(LanguageChanged(localization ? localization->get_CurrentLanguage() : Ref<String>()));
}

void LanguagePrefabSwitcher::OnDestroy() { TypedEventHub<LanguageChanged>::RemoveListener(Listener()); }

void LanguagePrefabSwitcher::OnLanguageChanged(LanguageChanged event)
{
    ZelvoEngine::Debug::Log(MANAGED_STR("LanguagePrefabSwitcher event: LanguageChanged"));
    ZelvoEngine::Debug::Log(MANAGED_STR("LanguagePrefabSwitcher language: ") +
                            (event.language.IsNull() ? String::New(u"") : event.language));
    Ref<ZelvoEngine::GameObject> prefab;
    bool nowSwapped = false;
    const Ref<String> special = LocalizationManager::CodeOfSystemLanguage(kSpecialSystemLanguage);
    // Starting with swapped false, the special language selects specialPrefab and ends with
    // swapped true. A following other language reaches the last branch and brings defaultPrefab
    // back, and one more other language returns early with the scene untouched.
    if (!event.language.IsNull() && event.language->View() == special->View())
    {
        prefab = specialPrefab;
        nowSwapped = true;
    }
    else if (!swapped)
    {
        return;
    }
    else
    {
        prefab = defaultPrefab;
    }
    const Ref<String> name = String::FromUtf8(kTargetName);
    ReplaceObject(ZelvoEngine::GameObject::Find(name), prefab, name);
    // Written last, so the flag changes only after the replacement has run to its end.
    swapped = nowSwapped;
}

void LanguagePrefabSwitcher::ReplaceObject(Ref<ZelvoEngine::GameObject> target, Ref<ZelvoEngine::GameObject> prefab,
                                           Ref<String> name)
{
    Ref<ZelvoEngine::Transform> place = target->get_transform();
    Ref<ZelvoEngine::GameObject> clone = managed::Cast<ZelvoEngine::GameObject>(
        ZelvoEngine::Object::Instantiate(prefab.Get(), place->get_position(), place->get_rotation()));
    clone->get_transform()->set_parent(place->get_parent());
    clone->set_name(name);
    target->set_name(MANAGED_STR("LanguageVariant (replaced)"));
    ZelvoEngine::Object::Destroy(target.Get());
}
}  // namespace Game
