// The reward calendar's day slot and reward icon over icon prefabs stored in the resources.
#include <gtest/gtest.h>

#include <string>

#include "Game/Menus/DaySlot.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "ScriptApi/Core/GameObject.h"

namespace dayslottests
{
using Game::DaySlot;
using Game::DaySlotState;
using Game::RewardItem;
using Game::RewardType;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

// Checks which icon a day slot picks for its rewards and how the slot's state reaches its frames,
// its collected mark and the icon. A test stores icon objects under resource paths and gives the
// slot a reward list; the slot finds the prefab for it and puts an icon under its own transform.
// SetRewards has to come before SetState, which does nothing without an icon.
Ref<String> N(const std::string& text) { return String::FromUtf8(text); }

class DaySlotTest : public gametest::ResourcesFixture
{
protected:
    DaySlotTest() { gametest::StartGameScripts(); }
    ~DaySlotTest() override
    {
        // The check skips an object that is already gone. Icons made by a slot are not in this
        // list; they are children of the slot and go with it.
        for (const Ref<GameObject>& object : m_Objects)
            if (object)
                ZelvoEngine::Object::DestroyImmediate(object.Get());
    }
    Ref<GameObject> Make(const std::string& name)
    {
        Ref<GameObject> object = GameObject::Create(N(name));
        m_Objects.push_back(object);
        return object;
    }
    // An icon prefab at the resource path: a view with its two looks.
    Ref<GameObject> StoreIcon(const std::string& path)
    {
        Ref<GameObject> icon = Make(path);
        Ref<Game::RewardIconView> view = icon->AddComponent<Game::RewardIconView>();
        (void)view;
        // The container is keyed by the path in lower case, so a key with capitals would not be
        // found. The cast to unsigned char is needed because tolower is undefined for negative
        // values.
        std::string key = path;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only the instance ID is stored, so the object has to stay alive through m_Objects.
        // emplace keeps the first entry if a path is stored twice.
        m_Resources->GetContainer().emplace(key, icon->GetInstanceID());
        return icon;
    }
    Ref<DaySlot> MakeSlot()
    {
        Ref<GameObject> host = Make("Slot");
        Ref<DaySlot> slot = host->AddComponent<DaySlot>();
        // New objects start active, so a test has to call SetState before the frames and the mark
        // say anything.
        slot->collectedMark = Make("Collected");
        slot->normalFrame = Make("Normal");
        slot->highlightFrame = Make("Highlight");
        return slot;
    }
    static Ref<Game::DayRewardSet::Items> Items(std::initializer_list<RewardItem> items)
    {
        auto list = managed::New<Game::DayRewardSet::Items>();
        for (const RewardItem& item : items)
            list->Add(item);
        return list;
    }
    std::vector<Ref<GameObject>> m_Objects;
};

TEST_F(DaySlotTest, APrefabIsAskedForOncePerTypeAlsoWhenMissing)
{
    Ref<DaySlot> slot = MakeSlot();
    EXPECT_TRUE(slot->GetRewardPrefab(RewardType::PowerUpB).IsNull());
    // Stored only after the first lookup failed. The slot remembers the failure for this type and
    // does not look again, while SolutionToken, not yet asked for, is found.
    StoreIcon(DaySlot::kIconPaths[1]);
    EXPECT_TRUE(slot->GetRewardPrefab(RewardType::PowerUpB).IsNull()) << "the missing prefab stays cached";
    Ref<ZelvoEngine::GameObject> token = StoreIcon(DaySlot::kIconPaths[3]);
    EXPECT_EQ(slot->GetRewardPrefab(RewardType::SolutionToken).Get(), token.Get());
    // A value outside the known types gives null instead of an index past the path table.
    EXPECT_TRUE(slot->GetRewardPrefab(static_cast<RewardType>(9)).IsNull());
}

TEST_F(DaySlotTest, SeveralItemsShowTheSeveralItemsIconAndAnEmptyDayNone)
{
    StoreIcon(DaySlot::kSeveralItemsIconPath);
    // The first item's own icon is there too, so the name check below shows a choice and not the
    // only icon available.
    StoreIcon(DaySlot::kIconPaths[0]);
    Ref<DaySlot> slot = MakeSlot();
    slot->SetRewards(Items({RewardItem(RewardType::PowerUpA, 1), RewardItem(RewardType::PowerUpD, 2)}));
    ASSERT_TRUE(slot->iconView);
    // Searches within the name because an instantiated copy may carry a suffix after the prefab's
    // name.
    EXPECT_NE(slot->iconView->get_gameObject()->get_name()->ToUtf8().find("SeveralItems"), std::string::npos);
    EXPECT_EQ(slot->iconView->get_transform()->get_parent().Get(), slot->get_transform().Get());
    EXPECT_EQ(slot->iconView->get_State(), DaySlotState::Locked);

    slot->SetState(DaySlotState::Ready);
    EXPECT_TRUE(slot->highlightFrame->get_activeSelf());
    EXPECT_FALSE(slot->normalFrame->get_activeSelf());
    slot->SetState(DaySlotState::Collected);
    EXPECT_TRUE(slot->collectedMark->get_activeSelf());
    EXPECT_FALSE(slot->highlightFrame->get_activeSelf());

    slot->SetRewards(Items({}));
    EXPECT_FALSE(slot->iconView);
    // The mark is still on from the Collected state above. It is switched off by hand so that a
    // SetState that did work would show.
    slot->collectedMark->SetActive(false);
    slot->SetState(DaySlotState::Collected);
    EXPECT_FALSE(slot->collectedMark->get_activeSelf()) << "no icon: SetState does nothing";
}

TEST_F(DaySlotTest, OnlyAReadyIconIsHighlighted)
{
    Ref<ZelvoEngine::GameObject> host = Make("Icon");
    Ref<Game::RewardIconView> view = host->AddComponent<Game::RewardIconView>();
    view->normalObject = Make("Look");
    view->highlightedObject = Make("Lit");
    const std::pair<DaySlotState, bool> cases[] = {
        {DaySlotState::Ready, true}, {DaySlotState::Locked, false}, {DaySlotState::Collected, false}};
    for (auto [state, lit] : cases)
    {
        view->set_State(state);
        EXPECT_EQ(view->highlightedObject->get_activeSelf(), lit) << static_cast<int>(state);
        EXPECT_EQ(view->normalObject->get_activeSelf(), !lit) << static_cast<int>(state);
    }
    // The last case left the normal look on, and an unknown value must leave it so rather than
    // hide both looks.
    view->set_State(static_cast<DaySlotState>(7));
    EXPECT_TRUE(view->normalObject->get_activeSelf()) << "another value changes nothing";
}

}  // namespace dayslottests
