/*
 * Fills and switches the parts of a calendar day. SetRewards drops the old icon, makes a new one
 * from a loaded prefab and writes the amount. SetState then hands the day's state to that icon and
 * sets the mark, the amount and the frame to match. SetState does nothing while there is no icon,
 * so rewards must be set first.
 */
#include "Game/Menus/DaySlot.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::RewardIconView, Game::kGameImage, "", "RewardIconView")
{
    builder.Sealed();
    MANAGED_FIELD(normalObject);
    MANAGED_FIELD(highlightedObject);
    MANAGED_FIELD(state);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(get_State);
    MANAGED_METHOD(set_State);
    MANAGED_METHOD(Apply);
}

MANAGED_REGISTER(Game::DaySlot, Game::kGameImage, "", "DaySlot")
{
    builder.Sealed();
    MANAGED_FIELD(iconAnchor);
    MANAGED_FIELD(amountObject);
    MANAGED_FIELD(collectedMark);
    MANAGED_FIELD(normalFrame);
    MANAGED_FIELD(highlightFrame);
    MANAGED_FIELD(amountLabel);
    MANAGED_FIELD(iconView);
    MANAGED_FIELD(prefabCache);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(get_IconView);
    MANAGED_METHOD(get_AmountLabel);
    MANAGED_METHOD(SetHighlight);
    MANAGED_METHOD(SetRewards);
    MANAGED_METHOD(GetRewardPrefab);
    MANAGED_METHOD(SetState);
    MANAGED_METHOD(SetAmount);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

namespace
{
void SetActiveIfThere(const Ref<GameObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}
}  // namespace

void RewardIconView::set_State(DaySlotState value)
{
    state = value;
    Apply();
}

// Values other than Ready, Locked and Collected leave both objects as they are. Locked and
// Collected look the same here; the slot's mark and amount tell them apart.
void RewardIconView::Apply()
{
    if (state == DaySlotState::Ready)
    {
        SetActiveIfThere(normalObject, false);
        SetActiveIfThere(highlightedObject, true);
    }
    else if (state == DaySlotState::Locked || state == DaySlotState::Collected)
    {
        SetActiveIfThere(normalObject, true);
        SetActiveIfThere(highlightedObject, false);
    }
}

void DaySlot::Awake()
{
    // SetAmount and SetState reach the label through this field, so the amount can't show before
    // this has run, unless the field was filled elsewhere.
    if (amountObject)
        amountLabel = amountObject->GetComponent<ZelvoEngine::TextMesh>();
    SetHighlight(false);
}

void DaySlot::SetHighlight(bool on)
{
    SetActiveIfThere(normalFrame, !on);
    SetActiveIfThere(highlightFrame, on);
}

// The result is null when the prefab is missing or its copy has no RewardIconView; SetRewards
// tests for that before it places the icon.
Ref<RewardIconView> DaySlot::MakeIcon(const Ref<GameObject>& prefab)
{
    if (!prefab)
        return nullptr;
    Ref<GameObject> icon = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    return icon ? icon->GetComponent<RewardIconView>() : nullptr;
}

// A null list leaves the slot untouched, while an empty one still removes the old icon.
void DaySlot::SetRewards(Ref<DayRewardSet::Items> rewards)
{
    if (!rewards)
        return;
    if (iconView)
        ZelvoEngine::Object::Destroy(iconView->get_gameObject().Get());
    iconView = nullptr;
    const int32_t count = rewards->get_Count();
    if (count < 1)
        return;
    // Stays 0 for a day of several items, which makes SetAmount hide the number.
    int32_t amount = 0;
    if (count > 1)
    {
        iconView = MakeIcon(managed::As<GameObject>(ZelvoEngine::Resources::Load(String::FromUtf8(kSeveralItemsIconPath))));
    }
    else
    {
        const RewardItem item = rewards->get_Item(0);
        iconView = MakeIcon(GetRewardPrefab(item.type));
        amount = item.amount;
    }
    SetAmount(amount, String::FromUtf8(kTimesPrefix));
    if (!iconView)
        return;
    Ref<ZelvoEngine::Transform> icon = iconView->get_transform();
    // The parent comes first because the local position is relative to it. The anchor's own local
    // position fits when the anchor is a direct child of this slot.
    icon->set_parent(get_transform());
    if (iconAnchor)
        icon->set_localPosition(iconAnchor->get_localPosition());
    iconView->set_State(DaySlotState::Locked);
}

Ref<GameObject> DaySlot::GetRewardPrefab(RewardType type)
{
    if (!prefabCache)
        prefabCache = managed::New<PrefabCache>();
    Ref<GameObject> prefab;
    if (prefabCache->TryGetValue(type, prefab))
        return prefab;
    const int32_t index = static_cast<int32_t>(type);
    // The type's value is the index into kIconPaths, so both must keep the same order: value 3
    // loads the fourth path. A value outside 0 to 4 gives null.
    if (index >= 0 && index < 5)
        prefab = managed::As<GameObject>(ZelvoEngine::Resources::Load(String::FromUtf8(kIconPaths[index])));
    prefabCache->set_Item(type, prefab);
    return prefab;
}

void DaySlot::SetState(DaySlotState value)
{
    if (!iconView)
        return;
    iconView->set_State(value);
    SetActiveIfThere(collectedMark, value == DaySlotState::Collected);
    // This switches the label's object, whereas SetAmount switches its renderer, so an amount of 0
    // stays hidden even when the object is active.
    if (amountLabel)
        amountLabel->get_gameObject()->SetActive(value != DaySlotState::Collected);
    SetHighlight(value == DaySlotState::Ready);
}

// An amount of 3 with the prefix "x" shows "x3", and a null prefix shows "3".
void DaySlot::SetAmount(int32_t amount, Ref<String> prefix)
{
    if (!amountLabel)
        return;
    Ref<ZelvoEngine::Renderer> renderer = amountLabel->get_gameObject()->GetComponent<ZelvoEngine::Renderer>();
    if (amount <= 0)
    {
        amountLabel->set_text(String::Empty());
        if (renderer)
            renderer->set_enabled(false);
        return;
    }
    if (renderer)
        renderer->set_enabled(true);
    amountLabel->set_text((prefix ? prefix : Ref<String>(String::Empty())) + managed::Int32::ToString(amount));
}
}  // namespace Game
