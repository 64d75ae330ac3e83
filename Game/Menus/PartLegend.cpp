/*
 * Condenses the contraption's part list into entries and matches them against the icons of a row
 * layout. Each matched icon gets its position in the entry list as its order, unmatched ones are
 * switched off, and only then is the row sorted and laid out. Start and OnEnable both go through
 * BuildForContraption, which reads the current part list each time. The debug actions are separate
 * from this: they act on the contraption and the level's objects, not on the icons.
 */
#include "Game/Menus/PartLegend.h"

#include <algorithm>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/LevelObjects/BonusPickup.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/CollectibleBase.h"
#include "Game/Levels/PartBox.h"
#include "Game/Menus/LegendOrderComparer.h"
#include "Game/Menus/PartIndicator.h"
#include "Game/Menus/StateMarker.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/RowLayout.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::PartLegend, Game::kGameImage, "", "PartLegend")
{
    MANAGED_FIELD(defaultOrder).Private();
    MANAGED_METHOD(GroupKind);
    MANAGED_METHOD(get_DefaultOrder);
    MANAGED_METHOD(DebugCollectAndMoveToGoal);
    MANAGED_METHOD(DebugFinishAtGoal);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

// Lets one icon stand for several part kinds. BuildLegend applies it to the entry's kind and not
// to the icon's, so an icon's partKind has to be a group value: a part of kind 12 looks for an
// icon of kind 9, and an icon set to 12 would never match.
int32_t PartLegend::GroupKind(int32_t kind)
{
    switch (kind)
    {
    case 2:
    case 3: return 1;
    case 11:
    case 12: return 9;
    case 25:
    case 26: return 16;
    default: return kind;
    }
}

// Entries keep the part's own kind, not its group. Parts (2, 0), (5, 0), (2, 0), given as kind and
// variant, yield {2, 0, 2} and {5, 0, 1}. A null contraption yields an empty list, which makes
// BuildLegend hide the indicators' icons.
std::vector<PartLegend::Entry> PartLegend::EntriesOf(const Ref<Contraption>& contraption)
{
    std::vector<Entry> entries;
    Ref<Contraption::PartList> parts = contraption ? contraption->get_PartList() : nullptr;
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part)
            continue;
        const int32_t variant = part->GetButtonIndex();
        auto same = [&](const Entry& e) { return e.kind == part->kind && e.variant == variant; };
        if (auto found = std::find_if(entries.begin(), entries.end(), same); found != entries.end())
            ++found->count;
        else
            entries.push_back({part->kind, variant, 1});
    }
    return entries;
}

void PartLegend::BuildLegend(const std::vector<Entry>& parts)
{
    Ref<Transform> layoutChild = get_transform()->Find(String::FromUtf8(kLayoutName));
    Ref<RowLayout> layout = layoutChild ? layoutChild->get_gameObject()->GetComponent<RowLayout>() : nullptr;
    Ref<RowLayout::ItemList> items = layout ? layout->get_Items() : nullptr;
    // Without the layout child, its RowLayout or its items, the legend and defaultOrder stay as
    // they were.
    if (!items)
        return;
    // Brings the icons' own counts and markers up to date. Whether an icon shows is decided below
    // from the entries, not from these counts.
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (Ref<GameObject> icon = items->get_Item(i))
        {
            if (Ref<PartIndicator> indicator = icon->GetComponent<PartIndicator>())
                indicator->Refresh();
            if (Ref<StateMarker> marker = icon->GetComponent<StateMarker>())
                marker->Refresh();
        }
    int32_t shown = 0;
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        Ref<GameObject> icon = items->get_Item(i);
        Ref<PartIndicator> indicator = icon ? icon->GetComponent<PartIndicator>() : nullptr;
        if (!indicator)
            continue;
        int32_t index = -1;
        // Stops at the first match. With kind 2 at index 0 and kind 3 at index 2, both of variant
        // 0, the icon of kind 1 and variant 0 takes index 0.
        for (size_t e = 0; e < parts.size() && index < 0; ++e)
            if (GroupKind(parts[e].kind) == indicator->partKind && parts[e].variant == indicator->variant)
                index = static_cast<int32_t>(e);
        // EntriesOf never produces a count of 0, but BuildLegend also takes lists from other
        // callers.
        const bool show = index >= 0 && parts[index].count > 0;
        if (index >= 0)
        {
            // The entry at index 3 gives order 3 and offset 0.03. An icon without a match keeps
            // its earlier values, but it is switched off just below.
            indicator->order = static_cast<float>(index);
            indicator->orderOffset = 0.01f * static_cast<float>(index);
        }
        icon->SetActive(show);
        shown += show ? 1 : 0;
    }
    // Half the number of shown icons, rounded up: 4 give 2, and 5 give 2.5 + 0.5 = 3.
    defaultOrder = static_cast<float>(shown) * 0.5f + (shown % 2 == 1 ? 0.5f : 0.0f);
    // Needs the orders assigned above and the new defaultOrder, and has to come before Layout so
    // that the icons are placed in sorted order.
    layout->Sort(managed::New<LegendOrderComparer>(defaultOrder));
    layout->Layout(static_cast<float>(ZelvoEngine::Screen::get_width()), static_cast<float>(ZelvoEngine::Screen::get_height()));
}

void PartLegend::HideChild(const char* name)
{
    if (Ref<Transform> child = get_transform()->Find(String::FromUtf8(name)))
        child->get_gameObject()->SetActive(false);
}

void PartLegend::BuildForContraption()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Without a director or contraption the last legend stays in place.
    if (director && director->get_Contraption())
        BuildLegend(EntriesOf(director->get_Contraption()));
}

// A run after a retry may drive another machine than the one the legend was built for.
void PartLegend::OnEnable() { BuildForContraption(); }

void PartLegend::Start()
{
    // Reads the contraption again even if OnEnable has already built a legend.
    BuildForContraption();
    // The director's extras switch has not landed: debug builds keep the debug buttons.
    if (!DebugUtil::IsDebugBuild())
    {
        HideChild(kDebugCollectName);
        HideChild(kDebugFinishName);
    }
    if (!ZelvoEngine::Application::get_isEditor())
        HideChild(kEditorOnlyName);
}

// Does nothing unless both the contraption and a goal exist.
void PartLegend::MoveContraptionToGoal()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Contraption> contraption = director ? director->get_Contraption() : nullptr;
    Ref<Transform> goal = GameplayDirector::FindGoalTransform();
    if (contraption && goal)
        contraption->get_transform()->set_position(goal->get_position());
}

void PartLegend::HandOverCoreAndTakePickups()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Contraption> contraption = director ? director->get_Contraption() : nullptr;
    Ref<PartBase> core = contraption ? contraption->FindPartOfKind(PartBase::kCoreKind) : nullptr;
    auto boxes = ZelvoEngine::Object::FindObjectsOfType<PartBox>();
    // The core is part of the loop condition, so a contraption without one skips the boxes, while
    // the collectibles and pickups below are still taken.
    for (int32_t i = 0; core && boxes && i < boxes->GetLength(); ++i)
        boxes->Data()[i]->TakePart(core);
    auto items = ZelvoEngine::Object::FindObjectsOfType<CollectibleBase>();
    for (int32_t i = 0; items && i < items->GetLength(); ++i)
        if (!items->Data()[i]->isCollected)
            items->Data()[i]->Collect();
    auto pickups = ZelvoEngine::Object::FindObjectsOfType<BonusPickup>();
    for (int32_t i = 0; pickups && i < pickups->GetLength(); ++i)
        pickups->Data()[i]->Trigger();
}

void PartLegend::DebugCollectAndMoveToGoal()
{
    // Start only hides the button; this check also stops calls that reach the method another way.
    if (!DebugUtil::IsDebugBuild())
        return;
    HandOverCoreAndTakePickups();
    MoveContraptionToGoal();
}

void PartLegend::DebugFinishAtGoal()
{
    if (!DebugUtil::IsDebugBuild())
        return;
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
    {
        // The flag and the run time are set before the move, so they already hold when the
        // contraption gets to the goal.
        if (Ref<Contraption> contraption = director->get_Contraption())
            contraption->finishFlag = 1;
        director->set_RunTime(9999);
    }
    MoveContraptionToGoal();
}
}  // namespace Game
