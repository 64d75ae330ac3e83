/*
 * Start picks the set name from an EpisodeSetButton or, failing that, a LockedSetButton, and
 * starts the highlight when the notice stored for that set is 0. MarkSeen has to come before that
 * check because it fills the StateKey the check reads. HighlightRoutine is started on Menu, so the
 * camera's behaviour drives it, and it records the notice only after the camera work and the
 * pause.
 */
#include "Game/MenusTwo/NewContentHighlight.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/EpisodeFlipCarousel.h"
#include "Game/MenusTwo/EpisodeSetButton.h"
#include "Game/MenusTwo/LockedSetButton.h"
#include "Game/MenusTwo/MenuFocusTarget.h"
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"

MANAGED_REGISTER(Game::NewContentHighlight, Game::kGameImage, "", "NewContentHighlight")
{
    MANAGED_FIELD(Menu);
    MANAGED_FIELD(Effect);
    MANAGED_FIELD(StateKey);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(StateKeyOf);
    MANAGED_METHOD(HighlightRoutine);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;

Ref<String> NewContentHighlight::StateKeyOf(const Ref<String>& name) { return managed::Format(kStateKeyFormat, name); }

void NewContentHighlight::MarkSeen(const Ref<String>& name)
{
    if (!ProgressStore::IsLevelSetOpen(name))
        ProgressStore::SetLevelSetOpen(name, true);
    StateKey = StateKeyOf(name);
}

void NewContentHighlight::Start()
{
    Menu = ZelvoEngine::Object::FindObjectOfType<MenuCamera>();
    // An effect already assigned is kept; the search through the children only fills an empty
    // field.
    if (!Effect)
        Effect = GetComponentInChildren<HighlightEffect>();
    if (Ref<EpisodeSetButton> episode = GetComponent<EpisodeSetButton>())
    {
        MarkSeen(episode->Key);
        if (ProgressStore::GetNotice(StateKey) == 0)
            Menu->StartCoroutine(HighlightRoutine());
        return;
    }
    Ref<LockedSetButton> set = GetComponent<LockedSetButton>();
    if (!set)
        return;
    MarkSeen(set->SetName);
    if (ProgressStore::GetNotice(StateKey) == 0)
    {
        Menu->StartCoroutine(HighlightRoutine());
        return;
    }
    ProgressStore::SetNotice(StateKey, 0);
    if (Ref<Transform> mark = get_transform()->Find(String::FromUtf8(kNewMarkChild)))
        mark->get_gameObject()->SetActive(false);
}

managed::IEnumerator NewContentHighlight::HighlightRoutine()
{
    // The routine belongs to the menu's behaviour: hold the button's parts while it runs.
    Ref<MenuCamera> menu = Menu;
    Ref<Transform> own = get_transform();
    Ref<String> key = StateKey;
    Ref<HighlightEffect> effect = Effect;
    // A button with a MenuFocusTarget is framed itself; without one its parent is framed.
    Ref<Transform> focus = GetComponent<MenuFocusTarget>() ? own : own->get_parent();
    while (!menu->IsReady())
        co_yield Ref<managed::Object>();
    // A carousel lays its row out with the item in the middle; moving the camera would leave the
    // screen's own parts (its title, its Back button, its ground) behind.
    Ref<EpisodeFlipCarousel> carousel = ZelvoEngine::Object::FindObjectOfType<EpisodeFlipCarousel>();
    // FocusOn is the fallback for a scene without a carousel, or for an item the carousel does not
    // bring to the middle.
    if (!carousel || !carousel->BringToMiddle(focus->get_gameObject()))
        menu->FocusOn(focus);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(kFocusPause);
    // The fixed pause does not guarantee a ready camera, so readiness is polled again, once per
    // frame, before the notice is written and the effect plays.
    while (!menu->IsReady())
        co_yield Ref<managed::Object>();
    ProgressStore::MarkNoticeNew(key);
    if (effect)
        effect->Play();
}
}  // namespace Game
