/*
 * Moves a panel's items along x by a fraction from -1 to 1 and keeps an on/off state that follows
 * it. Start loads the state and places the items. A drag then goes through BeginDrag,
 * SetDragFraction and EndDrag, and Update finishes the slide over kSettleSeconds. Later state
 * changes go through SetState, which also updates the save store and the sound player.
 */
#include "Game/Menus/SwitchablePanel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::SwitchablePanel, Game::kGameImage, "", "SwitchablePanel")
{
    MANAGED_FIELD(settingKey);
    MANAGED_FIELD(defaultOn);
    MANAGED_FIELD(controlsSound);
    MANAGED_FIELD(items);
    MANAGED_FIELD(itemTravel);
    MANAGED_FIELD(isOn);
    MANAGED_FIELD(dragging);
    MANAGED_FIELD(fraction);
    MANAGED_FIELD(settleLeft);
    MANAGED_FIELD(settleFrom);
    MANAGED_METHOD(get_IsOn);
    MANAGED_METHOD(get_IsBusy);
    MANAGED_METHOD(BeginDrag);
    MANAGED_METHOD(SetDragFraction);
    MANAGED_METHOD(EndDrag);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

namespace
{
// Without a key or a shared store the panel still works, but it starts from defaultOn and its
// changes are not saved.
bool SwitchHasStore(const Ref<managed::String>& key) { return key && SaveFileStoreHost::sharedStore; }
}  // namespace

void SwitchablePanel::Start()
{
    isOn = SwitchHasStore(settingKey) ? SaveFileStoreHost::GetInt(settingKey, defaultOn ? 1 : 0) != 0 : defaultOn;
    // The player is to be muted exactly while the panel is off, so muted equal to isOn is the
    // mismatch that needs a toggle.
    if (controlsSound)
        if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
            if (player->get_IsMuted() == isOn)
                player->ToggleMute();
    ApplyFraction(isOn ? 1.0f : -1.0f);
}

void SwitchablePanel::SetState(bool on)
{
    if (on == isOn)
        return;
    isOn = on;
    if (SwitchHasStore(settingKey))
        SaveFileStoreHost::SetInt(settingKey, on ? 1 : 0);
    if (controlsSound)
        if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
            if (player->get_IsMuted() == on)
                player->ToggleMute();
}

void SwitchablePanel::ApplyFraction(float value)
{
    fraction = ZelvoEngine::Mathf::Clamp(value, -1.0f, 1.0f);
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (const Ref<ZelvoEngine::Transform>& item = items->get_Item(i))
        {
            const Vector3 p = item->get_localPosition();
            item->set_localPosition(Vector3(fraction * itemTravel, p.y, p.z));
        }
}

void SwitchablePanel::BeginDrag()
{
    if (!get_IsBusy())
        dragging = true;
}

void SwitchablePanel::SetDragFraction(float value)
{
    if (!dragging)
        return;
    // A NaN fraction (a zero-width switch) keeps the state.
    if (value != value)
        return;
    ApplyFraction(value);
    // Zero counts as on. SetState returns early while the sign stays the same, so a drag writes to
    // the store just when it crosses over.
    SetState(value >= 0);
}

void SwitchablePanel::EndDrag(bool toggle)
{
    if (get_IsBusy())
        return;
    dragging = false;
    if (toggle)
        SetState(!isOn);
    // Settling starts where the drag stopped: from 0.2 with a toggle to off, half the time gives
    // 0.2 + (-1 - 0.2) * 0.5 = -0.4.
    settleFrom = fraction;
    settleLeft = kSettleSeconds;
}

void SwitchablePanel::Update()
{
    if (settleLeft <= 0)
        return;
    settleLeft -= ZelvoEngine::Time::get_deltaTime();
    const float target = isOn ? 1.0f : -1.0f;
    // A frame that runs past the end gets t = 1, so the items land exactly on the target.
    const float t = settleLeft <= 0 ? 1.0f : 1.0f - settleLeft / kSettleSeconds;
    ApplyFraction(settleFrom + (target - settleFrom) * t);
}
}  // namespace Game
