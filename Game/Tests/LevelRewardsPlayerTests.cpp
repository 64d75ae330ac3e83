// Level rewards in the player: part boxes (which touches collect them, the reward paid once over all
// plays, the new-part notice), coins and the collect-all tracker, and the reward pieces that fly to
// the counter.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/AnnouncingBox.h"
#include "Game/Levels/PartUnlockBox.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/RewardBox.h"
#include "Game/Levels/RisingPopup.h"
#include "Game/Services/CoroutineHost.h"
#include "Game/Services/GameTimer.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"

namespace levelrewardstests
{
using Game::Contraption;
using Game::GameplayDirector;
using Game::PartBase;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;
using UiHub = Game::TypedEventHub<Game::UiEvent>;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

class LevelRewardsTest : public gametest::GamePlayerTest
{
protected:
    void TearDown() override
    {
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::TypedEventHub<Game::LevelObjectTriggered>::handlers = nullptr;
        UiHub::handlers = nullptr;
        Game::ProgressStore::Store = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::KeyedValueTable::instance = nullptr;
        Game::GameConfig::instance = nullptr;
        Game::GameTimer::RunFor(0);
        Game::RisingPopup::prefab = nullptr;
        Game::CoroutineHost::shared = nullptr;
        Game::PartUnlockBox::AnyCollected = nullptr;
    }

    // A running level "Meadow" with a director in state 6, a contraption of a core at (0, 0) and a
    // loose frame at (5, 5) (two groups), a save store, the reward table and a token prefab.
    void StartLevel()
    {
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector", R"("gameState": 6, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 6)") +
            ", " + gametest::ScriptObject("Machine", "Contraption");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "LevelContext", "KeyedValueTable", "GameConfig",
             "PartBox", "RewardBox", "PartUnlockBox", "AnnouncingBox", "RisingPopup", "CoroutineHost"},
            level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Contraption>("Machine");
        director = Find<GameplayDirector>("Director");
        ASSERT_TRUE(machine && director);
        Game::SceneRefs::gameplayDirector = director;
        Game::LevelContext::instance = gametest::InactiveManager<Game::LevelContext>("Context");
        Game::LevelContext::instance->sceneKind = 4;
        Game::LevelContext::instance->levelName = S("Meadow");
        Game::KeyedValueTable::instance = gametest::InactiveManager<Game::KeyedValueTable>("Table");
        Game::GameConfig::instance = gametest::InactiveManager<Game::GameConfig>("Config");
        Game::GameConfig::instance->Data = managed::New<Game::GameConfigData>();
        ASSERT_TRUE(Game::LevelContext::instance && Game::KeyedValueTable::instance && Game::GameConfig::instance);
        OpenStore();
        core = Place(10, 0, 0);
        loose = Place(5, 5, 5);
        machine->PrepareForRun();
        ASSERT_NE(core->groupIndex, loose->groupIndex);
        for (Ref<PartBase> part : {core, loose})
            part->get_rigidbody()->set_isKinematic(true);
        director->runContraption = machine;
        Ref<GameObject> token = GameObject::Create(S("Token"));
        token->SetActive(false);
        Game::RisingPopup::prefab = token;
        Game::TypedEventHub<Game::LevelObjectTriggered>::AddListener(
            Game::TypedEventHub<Game::LevelObjectTriggered>::Handler::FromCallable(this, [this](Game::LevelObjectTriggered) { ++triggered; }));
        UiHub::AddListener(UiHub::Handler::FromCallable(this, [this](Game::UiEvent event) { uiEvents.push_back(event.code); }));
    }

    void OpenStore() { Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat")); }

    void SetReward(const std::string& count)
    {
        Ref<Game::KeyedValueRow::TextList> columns = managed::New<Game::KeyedValueRow::TextList>();
        columns->Add(S(Game::RewardBox::kRewardKey));
        Ref<Game::KeyedValueRow::TextList> values = managed::New<Game::KeyedValueRow::TextList>();
        values->Add(S(count));
        Ref<Game::KeyedValueTable> table = Game::KeyedValueTable::instance;
        table->rows = managed::New<Game::KeyedValueTable::Rows>();
        table->rows->set_Item(S(Game::RewardBox::kRewardSection),
                              managed::New<Game::KeyedValueRow>(S(Game::RewardBox::kRewardSection), columns, values));
    }

    Ref<PartBase> Place(int32_t kind, int32_t x, int32_t y)
    {
        Ref<GameObject> object = GameObject::Create(S("Part" + std::to_string(++made)));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<PartBase> part = object->AddComponent<Game::PlainPartA>();
        part->kind = kind;
        part->connectionType = 1;
        machine->PlacePart(x, y, part);
        return part;
    }

    // A box of class T named `name` under a container "Boxes" (its saved identity), with a child mark.
    template <class T>
    Ref<T> Box(const std::string& name, Vector3 at = Vector3(20, 0, 0))
    {
        if (!container)
            container = GameObject::Create(S(Game::RewardBox::kContainerName));
        Ref<GameObject> object = GameObject::Create(S(name));
        object->get_transform()->set_parent(container->get_transform());
        object->get_transform()->set_position(at);
        object->AddComponent<ZelvoEngine::BoxCollider>()->set_isTrigger(true);
        Ref<GameObject> mark = GameObject::Create(S(Game::PartBox::kUnfoundMarkName));
        mark->get_transform()->set_parent(object->get_transform());
        Ref<T> box = object->AddComponent<T>();
        RunFrames(1);
        return box;
    }

    int CountTokens() { return CountObjectsNamed("Token(Clone)"); }

    Ref<ZelvoEngine::Collider> ColliderOf(const Ref<PartBase>& part) { return part->get_gameObject()->GetComponent<ZelvoEngine::Collider>(); }

    Ref<Contraption> machine;
    Ref<GameplayDirector> director;
    Ref<PartBase> core;
    Ref<PartBase> loose;
    Ref<GameObject> container;
    int made = 0;
    int triggered = 0;
    std::vector<int32_t> uiEvents;
};

TEST_F(LevelRewardsTest, ALooseGroupCollectsOnlyStrictlyWithinReachOfTheCoreOrAsKind45)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    struct Case
    {
        float coreDistance;
        int32_t looseKind;
        int32_t gameState;
        bool collected;
    } cases[] = {{2.4f, 5, 6, true}, {2.5f, 5, 6, false}, {10, 5, 6, false}, {10, 45, 6, true}, {2.4f, 5, 8, false}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n);
        const Vector3 at = loose->get_transform()->get_position();
        core->get_transform()->set_position(Vector3(at.x - c.coreDistance, at.y, at.z));
        loose->kind = c.looseKind;
        director->gameState = c.gameState;
        Ref<Game::PartBox> box = Box<Game::AnnouncingBox>("Plain" + std::to_string(n++));
        box->OnTriggerEnter(ColliderOf(loose));
        EXPECT_EQ(box->IsHidden(), c.collected);
    }
    director->gameState = 6;
    Ref<Game::PartBox> joined = Box<Game::AnnouncingBox>("Joined");
    const int before = triggered;
    std::vector<Game::PartBox*> announced;
    using AnnouncementHub = Game::TypedEventHub<Game::BoxAnnouncement>;
    AnnouncementHub::AddListener(AnnouncementHub::Handler::FromCallable(
        this, [&announced](Game::BoxAnnouncement event) { announced.push_back(event.box.Get()); }));
    joined->OnTriggerEnter(ColliderOf(core));
    joined->Collect();
    AnnouncementHub::handlers = nullptr;
    EXPECT_TRUE(joined->IsHidden()) << "the core itself is joined";
    EXPECT_EQ(triggered, before + 1) << "collected once";
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], joined.Get());
    UiHub::Send(Game::UiEvent(1));
    EXPECT_TRUE(joined->IsHidden()) << "not saved: hidden until the level reloads";
}

TEST_F(LevelRewardsTest, TheRewardIsPaidOnceOverAllPlaysAndDoubledWithTheBonus)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    SetReward("3");
    Ref<String> counter = S(std::string("configcounter_") + Game::RewardBox::kRewardCounterName);
    Ref<Game::RewardBox> box = Box<Game::RewardBox>("Gift");
    EXPECT_EQ(box->boxKey->ToUtf8(), "Gift");
    box->Collect();
    EXPECT_EQ(Game::ProgressStore::GetCollectibleState(S("Meadow"), S("Gift")), 2);
    EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 3);
    EXPECT_EQ(CountTokens(), 1) << "the first token at once";
    RunFrames(50);
    EXPECT_EQ(CountTokens(), 1);
    RunFrames(75);
    EXPECT_EQ(CountTokens(), 3) << "one a second";

    // Back to building: the found box comes back in its found look and pays nothing again.
    UiHub::Send(Game::UiEvent(1));
    EXPECT_FALSE(box->IsHidden());
    EXPECT_FALSE(box->get_transform()->Find(S(Game::PartBox::kUnfoundMarkName))->get_gameObject()->get_activeSelf());
    box->Collect();
    RunFrames(200);
    EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 3);
    EXPECT_EQ(CountTokens(), 3);

    Game::GameTimer::RunFor(1000);
    Box<Game::RewardBox>("Bonus")->Collect();
    RunFrames(6 * 60);
    EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 9) << "3 doubled";
    EXPECT_EQ(CountTokens(), 9) << "six more tokens";
}

TEST_F(LevelRewardsTest, ABoxFoundWithTheRewardSwitchOnPaysLaterAndBadCountsPayNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    SetReward("3");
    Ref<String> counter = S(std::string("configcounter_") + Game::RewardBox::kRewardCounterName);
    Game::GameConfig::instance->Data->StringA = S("variant");
    Ref<Game::RewardBox> box = Box<Game::RewardBox>("Switched");
    box->Collect();
    EXPECT_EQ(Game::ProgressStore::GetCollectibleState(S("Meadow"), S("Switched")), 1);
    EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 0);
    Game::GameConfig::instance->Data->StringA = S("");
    UiHub::Send(Game::UiEvent(1));
    box->Collect();
    EXPECT_EQ(Game::ProgressStore::GetCollectibleState(S("Meadow"), S("Switched")), 2);
    EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 3);
    EXPECT_EQ(Game::ProgressStore::GetCollectiblesFound(S("Meadow")), 1) << "counted once";

    for (const char* bad : {"-4", "2147483647", "many"})
    {
        SCOPED_TRACE(bad);
        SetReward(bad);
        Box<Game::RewardBox>(std::string("Bad") + bad)->Collect();
        EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 3);
    }
    EXPECT_EQ(m_Log.CountContaining("is beyond"), 1u);

    // A box in neither naming place hides and is never saved.
    Ref<GameObject> stray = GameObject::Create(S("Stray"));
    stray->AddComponent<ZelvoEngine::BoxCollider>();
    Ref<Game::RewardBox> lost = stray->AddComponent<Game::RewardBox>();
    RunFrames(1);
    EXPECT_TRUE(lost->IsHidden());
    EXPECT_EQ(lost->boxKey->get_Length(), 0);
}

TEST_F(LevelRewardsTest, APartUnlockBoxGrantsItsPartsAndShowsTheNoticeOnceAfterTheReturnToBuilding)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<Game::PartUnlockBox> box = Box<Game::PartUnlockBox>("Unlock");
    box->partKind = 10;
    box->partAmount = 2;
    box->noticeContent = GameObject::Create(S("Notice"));
    int any = 0;
    Game::PartUnlockBox::add_AnyCollected(Game::PartUnlockBox::BoxEvent::FromCallable(this, [&any] { ++any; }));
    box->Collect();
    EXPECT_EQ(any, 1);
    EXPECT_TRUE(Game::ProgressStore::IsPartBoxOpened(S("Meadow"), S("Unlock")));
    EXPECT_EQ(Game::ProgressStore::GetLevelParts(S("Meadow"), Game::PartKindName(10)), 2);
    EXPECT_TRUE(uiEvents.empty()) << "no notice during the run";
    UiHub::Send(Game::UiEvent(1));
    ASSERT_EQ(uiEvents.size(), 2u);
    EXPECT_EQ(uiEvents[1], 26);
    EXPECT_EQ(director->goalInfoTarget, box->noticeContent);

    // Another box of the same kind: parts again, but the notice was shown.
    uiEvents.clear();
    Ref<Game::PartUnlockBox> again = Box<Game::PartUnlockBox>("UnlockToo");
    again->partKind = 10;
    again->partAmount = -5;
    again->noticeContent = box->noticeContent;
    again->Collect();
    UiHub::Send(Game::UiEvent(1));
    EXPECT_EQ(uiEvents.size(), 1u) << "only the return itself";
    EXPECT_EQ(Game::ProgressStore::GetLevelParts(S("Meadow"), Game::PartKindName(10)), 2) << "a negative amount grants none";
}
}  // namespace levelrewardstests
