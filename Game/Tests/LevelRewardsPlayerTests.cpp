// Level rewards in the player: part boxes (which touches collect them, the reward paid once over all
// plays, the new-part notice), coins and the collect-all tracker, and the reward pieces that fly to
// the counter.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/FlyingPiece.h"
#include "Game/Contraption/PieceBurst.h"
#include "Game/Contraption/PieceCollector.h"
#include "Game/Framework/CollectAllAchievement.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Levels/CoinCollectible.h"
#include "Game/Menus/CollectCounterHud.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/ScriptableObject.h"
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

// Turns UTF-8 text into the managed string that the game's stores, tables and object names take,
// so the tests can write plain literals and compare back with ToUtf8.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Carries one audio source out of the compiled level description. The "Bank" object in StartLevel
// sets `pling` by the reference "Pling.source", and StartLevel then puts that source into the
// arrival sound list. The registration at the end of the file gives the class and the field the
// names that the description uses.
class RewardSoundBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RewardSoundBank, ZelvoEngine::MonoBehaviour)
public:
    Ref<ZelvoEngine::AudioSource> pling;
};

// Every test calls StartLevel first, because the helpers use what it makes: Place needs `machine`,
// SetTable needs the key-value table, and the boxes and coins record under the level name and in
// the store it opens. Collecting is then mostly driven by hand through Collect or OnTriggerEnter,
// and RunFrames lets time pass.
class LevelRewardsTest : public gametest::GamePlayerTest
{
protected:
    // The managers, events and prefabs are statics, so they would outlive the test. The listeners
    // added in StartLevel hold `this`, and those added by tests hold references to local counters,
    // so a handler left in place would be called on objects that no longer exist.
    void TearDown() override
    {
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::TypedEventHub<Game::LevelObjectTriggered>::handlers = nullptr;
        UiHub::handlers = nullptr;
        Game::ProgressStore::Store = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::KeyedValueTable::instance = nullptr;
        Game::GameConfig::instance = nullptr;
        // Some tests start this timer with RunFor(1000) to get the doubled reward. Running it for
        // zero keeps that bonus from reaching the next test, which counts on plain amounts.
        Game::GameTimer::RunFor(0);
        Game::RisingPopup::prefab = nullptr;
        Game::CoroutineHost::shared = nullptr;
        Game::PartUnlockBox::AnyCollected = nullptr;
        Game::CoinCollectible::AnyCoinCollected = nullptr;
        Game::CollectCounterHud::instance = nullptr;
        Game::SceneRefs::gameData = nullptr;
        Game::AchievementReporter::instance = nullptr;
        Game::SecondaryXmlStore::instance = nullptr;
    }

    // A running level "Meadow" with a director in state 6, a contraption of a core at (0, 0) and a
    // loose frame at (5, 5) (two groups), a save store, the reward table and a token prefab.
    void StartLevel()
    {
        // The four objects are named because they are looked up by name later: "Director",
        // "Machine" and "Bank" through Find, while "Sound" plays the one-shots that CountPlaying
        // counts.
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector", R"("gameState": 6, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 6)") +
            ", " + gametest::ScriptObject("Machine", "Contraption") + ", " + gametest::ScriptObject("Sound", "SoundPlayer") + ", " +
            gametest::ScriptObject("Bank", "RewardSoundBank", R"("pling": {"ref": "Pling.source"})");
        // An ASSERT that fails inside a called function ends just that function. The wrapper makes
        // StartLevel stop as well, and the tests wrap their own call to StartLevel for the same
        // reason; otherwise they would go on with null references.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "LevelContext", "KeyedValueTable", "GameConfig",
             "PartBox", "RewardBox", "PartUnlockBox", "AnnouncingBox", "RisingPopup", "CoroutineHost", "SoundPlayer",
             "RewardSoundBank", "CollectibleBase", "CoinCollectible", "CollectAllAchievement", "PieceCollector", "PieceBurst",
             "CollectCounterHud", "AchievementReporter"},
            level, {}, gametest::SilentClip("Pling.clip", "Pling", 1), gametest::SoundPrefab("Pling"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Contraption>("Machine");
        director = Find<GameplayDirector>("Director");
        ASSERT_TRUE(machine && director);
        Game::SceneRefs::gameplayDirector = director;
        Game::LevelContext::instance = gametest::InactiveManager<Game::LevelContext>("Context");
        Game::LevelContext::instance->sceneKind = 4;
        // The level name is part of the saved identity: the tests read back states under "Meadow"
        // plus a box or coin name, and one writes the key "Meadow_collectible_Damaged" directly.
        // Changing it here means changing those lookups too.
        Game::LevelContext::instance->levelName = S("Meadow");
        Game::KeyedValueTable::instance = gametest::InactiveManager<Game::KeyedValueTable>("Table");
        Game::GameConfig::instance = gametest::InactiveManager<Game::GameConfig>("Config");
        Game::GameConfig::instance->Data = managed::New<Game::GameConfigData>();
        ASSERT_TRUE(Game::LevelContext::instance && Game::KeyedValueTable::instance && Game::GameConfig::instance);
        OpenStore();
        // Both parts must be on the grid before PrepareForRun, since their group indexes are
        // compared right after it. Cells (0, 0) and (5, 5) do not touch, so the core and the frame
        // end up in different groups, which the reach test depends on.
        core = Place(10, 0, 0);
        loose = Place(5, 5, 5);
        machine->PrepareForRun();
        ASSERT_NE(core->groupIndex, loose->groupIndex);
        // Kinematic bodies are not moved by gravity or contacts. The parts therefore stay where a
        // test puts them while frames run, and the distance between core and frame is exactly the
        // one the test chose.
        for (Ref<PartBase> part : {core, loose})
            part->get_rigidbody()->set_isKinematic(true);
        director->runContraption = machine;
        // The prefab stays inactive and keeps the plain name "Token". Its copies are called
        // "Token(Clone)", which is the name CountTokens looks for, so the prefab itself is never
        // part of the count.
        Ref<GameObject> token = GameObject::Create(S("Token"));
        token->SetActive(false);
        Game::RisingPopup::prefab = token;
        Game::TypedEventHub<Game::LevelObjectTriggered>::AddListener(
            Game::TypedEventHub<Game::LevelObjectTriggered>::Handler::FromCallable(this, [this](Game::LevelObjectTriggered) { ++triggered; }));
        // Keeps the event codes in the order they are heard. A test that sends code 1 therefore
        // sees its own 1 first, followed by whatever was sent in answer, such as the 26 of the
        // part notice.
        UiHub::AddListener(UiHub::Handler::FromCallable(this, [this](Game::UiEvent event) { uiEvents.push_back(event.code); }));
        pling = Find<RewardSoundBank>("Bank")->pling;
        ASSERT_TRUE(pling);
        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        // The list holds a single arrival sound, so every piece that makes a sound on arrival has
        // this one to play, and the number of playing sources can be compared with the number of
        // arrivals.
        data->soundLibrary = managed::New<Game::SoundLibrary>();
        data->soundLibrary->pieceArrivalSounds = managed::New<Game::SoundLibrary::SoundList>();
        data->soundLibrary->pieceArrivalSounds->Add(pling);
        Game::SceneRefs::gameData = data;
    }

    // The collect counter at `at`, its pieces drawn at `speed` (0: they never fly on their own).
    Ref<Game::CollectCounterHud> Counter(Vector3 at, float speed)
    {
        Ref<GameObject> object = GameObject::Create(S("Counter"));
        object->get_transform()->set_position(at);
        // The object stays inactive while the prefab, the target and the curve are filled in.
        // SetActive(true) and the frame after it then start the components with everything in
        // place.
        object->SetActive(false);
        // Each call replaces `collector`, so after a second counter is made, Spawn goes to the
        // newer one. The last part of the flying-piece test relies on this.
        collector = object->AddComponent<Game::PieceCollector>();
        Ref<GameObject> piece = GameObject::Create(S("Piece"));
        piece->SetActive(false);
        collector->piecePrefab = piece;
        collector->target = object->get_transform();
        // Both ends of the curve have the same value, so the speed is constant over the whole
        // curve. With 0 the pieces stay where they spawned, and CountPieces gives the number
        // spawned so far instead of the number still on their way.
        collector->speedCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, speed, 1, speed);
        Ref<Game::CollectCounterHud> hud = object->AddComponent<Game::CollectCounterHud>();
        object->SetActive(true);
        RunFrames(1);
        return hud;
    }

    // Builds a row with one column: `columns` and `values` run in parallel, so the key at index 0
    // belongs to the value at index 0. The row replaces the section's earlier row as a whole,
    // which lets a test change the reward by calling this again.
    void SetTable(const char* section, const char* key, const std::string& value)
    {
        Ref<Game::KeyedValueRow::TextList> columns = managed::New<Game::KeyedValueRow::TextList>();
        columns->Add(S(key));
        Ref<Game::KeyedValueRow::TextList> values = managed::New<Game::KeyedValueRow::TextList>();
        values->Add(S(value));
        Ref<Game::KeyedValueTable> table = Game::KeyedValueTable::instance;
        // A fresh table has no row map yet. It is made on first use, so a test that sets nothing
        // runs with a table without rows, as the "Early" coin does on its first pickup.
        if (!table->rows)
            table->rows = managed::New<Game::KeyedValueTable::Rows>();
        table->rows->set_Item(S(section), managed::New<Game::KeyedValueRow>(S(section), columns, values));
    }

    // The parent decides the coin's identity. Under the default container the coin's id is its own
    // name; under a parent named like "Cave_CoinId_7" it is the parent's name; under any other,
    // such as "Rocks", the id is empty and the coin hides. An existing parent of that name is
    // shared, so several coins can sit in one container.
    Ref<Game::CoinCollectible> Coin(const std::string& name, const std::string& parentName = Game::CoinCollectible::kContainerName)
    {
        Ref<GameObject> parent = GameObject::Find(S(parentName));
        if (!parent)
            parent = GameObject::Create(S(parentName));
        Ref<GameObject> object = GameObject::Create(S(name));
        object->get_transform()->set_parent(parent->get_transform());
        // Far from the cells of the two parts, so a coin is picked up when the test calls Collect
        // and not by a chance touch during RunFrames.
        object->get_transform()->set_position(Vector3(30, 0, 0));
        object->AddComponent<ZelvoEngine::BoxCollider>()->set_isTrigger(true);
        Ref<Game::CoinCollectible> coin = object->AddComponent<Game::CoinCollectible>();
        // One frame lets the coin's start-up code run, after which its id is set and a coin
        // without an id is already hidden.
        RunFrames(1);
        return coin;
    }

    int CountPieces() { return CountObjectsNamed("Piece(Clone)"); }
    // Counts the list entries that still refer to a living source. A reference to a destroyed
    // object tests false, so finished sounds that are still in the list are left out.
    int CountPlaying()
    {
        int count = 0;
        Ref<Game::SoundPlayer::SourceList> list = Game::SoundPlayer::get_Instance()->get_OneShots();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            count += list->get_Item(i) ? 1 : 0;
        return count;
    }

    void OpenStore() { Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat")); }

    void SetReward(const std::string& count) { SetTable(Game::RewardBox::kRewardSection, Game::RewardBox::kRewardKey, count); }

    // The running number gives each part its own object name. Kind and connection type are set
    // before PlacePart, so the contraption sees a complete part when it takes it in. The box
    // collider is what ColliderOf hands to a box as the touching collider.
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
        // The container is made once and shared by all boxes of a test. Within it the object's
        // name is the saved key, so two boxes of the same name in one test would share one found
        // state.
        if (!container)
            container = GameObject::Create(S(Game::RewardBox::kContainerName));
        Ref<GameObject> object = GameObject::Create(S(name));
        object->get_transform()->set_parent(container->get_transform());
        object->get_transform()->set_position(at);
        object->AddComponent<ZelvoEngine::BoxCollider>()->set_isTrigger(true);
        // The mark shows that a box has not been found yet. The reward test checks that it is
        // switched off once a found box comes back.
        Ref<GameObject> mark = GameObject::Create(S(Game::PartBox::kUnfoundMarkName));
        mark->get_transform()->set_parent(object->get_transform());
        Ref<T> box = object->AddComponent<T>();
        // The saved state is read during this frame: the damaged-state test finds its log message
        // right after this call, before Collect. A state prepared by a test must therefore be in
        // the store before the box is made.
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
    Ref<ZelvoEngine::AudioSource> pling;
    Ref<Game::PieceCollector> collector;
    int made = 0;
    int triggered = 0;
    std::vector<int32_t> uiEvents;
};

// The touching part is always the loose frame, and what changes is its distance from the core, its
// kind and the game state. Expected are a collection at 2.4 but not at 2.5, at distance 10 only
// for kind 45, and none in state 8 even at 2.4.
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
        // Moves the core along x alone, so the distance equals coreDistance. 2.5 has an exact
        // float form, so the second case sits right on the limit and shows that the limit itself
        // does not count.
        core->get_transform()->set_position(Vector3(at.x - c.coreDistance, at.y, at.z));
        loose->kind = c.looseKind;
        director->gameState = c.gameState;
        // A collected box stays hidden, so each case needs a fresh one. The counter goes up here,
        // after SCOPED_TRACE has taken its value, so the trace shows the index of the running
        // case.
        Ref<Game::PartBox> box = Box<Game::AnnouncingBox>("Plain" + std::to_string(n++));
        box->OnTriggerEnter(ColliderOf(loose));
        EXPECT_EQ(box->IsHidden(), c.collected);
    }
    // The last case left the director in state 8, in which nothing is collected.
    director->gameState = 6;
    Ref<Game::PartBox> joined = Box<Game::AnnouncingBox>("Joined");
    // Two of the cases above have already raised the counter, so the check below compares with
    // this value and not with zero.
    const int before = triggered;
    std::vector<Game::PartBox*> announced;
    using AnnouncementHub = Game::TypedEventHub<Game::BoxAnnouncement>;
    AnnouncementHub::AddListener(AnnouncementHub::Handler::FromCallable(
        this, [&announced](Game::BoxAnnouncement event) { announced.push_back(event.box.Get()); }));
    joined->OnTriggerEnter(ColliderOf(core));
    joined->Collect();
    // The listener holds a reference to the local vector, and TearDown does not clear this hub. It
    // has to be emptied here, before any assertion can leave the test early.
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
    // The store key under which the paid amounts add up: a fixed prefix and the reward's counter
    // name. The tests read the total straight from the store, without going through the box.
    Ref<String> counter = S(std::string("configcounter_") + Game::RewardBox::kRewardCounterName);
    Ref<Game::RewardBox> box = Box<Game::RewardBox>("Gift");
    EXPECT_EQ(box->boxKey->ToUtf8(), "Gift");
    box->Collect();
    // State 2 means found and paid. State 1, seen in the next test, means found with nothing paid
    // yet.
    EXPECT_EQ(Game::ProgressStore::GetCollectibleState(S("Meadow"), S("Gift")), 2);
    EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 3);
    EXPECT_EQ(CountTokens(), 1) << "the first token at once";
    // Tokens appear at 0, 1 and 2 seconds, and a frame is 1/60 s. After 50 frames (0.83 s) there
    // is still one; after 125 frames (2.08 s) there are three.
    RunFrames(50);
    EXPECT_EQ(CountTokens(), 1);
    RunFrames(75);
    EXPECT_EQ(CountTokens(), 3) << "one a second";

    // Back to building: the found box comes back in its found look and pays nothing again.
    UiHub::Send(Game::UiEvent(1));
    EXPECT_FALSE(box->IsHidden());
    EXPECT_FALSE(box->get_transform()->Find(S(Game::PartBox::kUnfoundMarkName))->get_gameObject()->get_activeSelf());
    box->Collect();
    // More than three seconds, long enough for a whole second payment of three tokens to show if
    // one had been started.
    RunFrames(200);
    EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 3);
    EXPECT_EQ(CountTokens(), 3);

    // While the timer runs, the reward is doubled: 2 x 3 = 6 is added to the 3 already paid,
    // giving 9. The six tokens come at 0 to 5 seconds, so six seconds of frames cover them all.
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
    // With this value set, the find is recorded as state 1 and the counter stays at 0. The payment
    // is thus still owed and can be made on a later pickup.
    Game::GameConfig::instance->Data->StringA = S("variant");
    Ref<Game::RewardBox> box = Box<Game::RewardBox>("Switched");
    box->Collect();
    EXPECT_EQ(Game::ProgressStore::GetCollectibleState(S("Meadow"), S("Switched")), 1);
    EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 0);
    Game::GameConfig::instance->Data->StringA = S("");
    // The collected box is hidden and has to come back before it can be collected again. Event 1,
    // the return to building, brings it back. The second pickup then moves the state from 1 to 2
    // and pays the 3.
    UiHub::Send(Game::UiEvent(1));
    box->Collect();
    EXPECT_EQ(Game::ProgressStore::GetCollectibleState(S("Meadow"), S("Switched")), 2);
    EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 3);
    EXPECT_EQ(Game::ProgressStore::GetCollectiblesFound(S("Meadow")), 1) << "counted once";

    // A negative count, the largest 32-bit value and a word. None changes the total of 3, and the
    // log message about a value beyond the range comes once for the three; the coin test gets the
    // same message from the largest value alone.
    for (const char* bad : {"-4", "2147483647", "many"})
    {
        SCOPED_TRACE(bad);
        SetReward(bad);
        Box<Game::RewardBox>(std::string("Bad") + bad)->Collect();
        EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 3);
    }
    EXPECT_EQ(m_Log.CountContaining("is beyond"), 1u);

    // A damaged found-state (text where a number belongs) is reported once and the find recorded afresh.
    SetReward("3");
    // Plants text under the key where the box keeps its state as a number. This must happen before
    // the box is made, because the state is read and the damage reported while it starts.
    Game::ProgressStore::Store->SetString(S("Meadow_collectible_Damaged"), S("junk"));
    Ref<Game::RewardBox> damaged = Box<Game::RewardBox>("Damaged");
    EXPECT_EQ(m_Log.CountContaining("is damaged"), 1u);
    damaged->Collect();
    EXPECT_EQ(Game::ProgressStore::GetCollectibleState(S("Meadow"), S("Damaged")), 2);
    // The damaged state counts as not found, so the full reward is paid: 3 + 3 = 6.
    EXPECT_EQ(Game::ProgressStore::Store->GetInt(counter, 0), 6);
    EXPECT_EQ(m_Log.CountContaining("is damaged"), 1u);

    // A box in neither naming place hides and is never saved.
    Ref<GameObject> stray = GameObject::Create(S("Stray"));
    stray->AddComponent<ZelvoEngine::BoxCollider>();
    Ref<Game::RewardBox> lost = stray->AddComponent<Game::RewardBox>();
    RunFrames(1);
    EXPECT_TRUE(lost->IsHidden());
    EXPECT_EQ(lost->boxKey->get_Length(), 0);
}

// Opening and parts are saved at once on Collect, while the notice waits for event 1. Whether a
// notice was shown is remembered per part kind: the second box has another name but the same kind
// 10, and gets none.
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
    // The first code is the return itself, heard by the fixture's own listener, and the second is
    // the notice sent in answer to it.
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
TEST_F(LevelRewardsTest, AFirstCoinPickupPaysItsRewardWithPiecesOneASecondAndALaterOneOnlyNotifies)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // Speed 0 keeps the pieces from reaching the counter, so CountPieces below is the running
    // total over the whole test.
    Counter(Vector3(0, 100, 0), 0);
    SetTable(Game::CoinCollectible::kRewardSection, Game::CoinCollectible::kRewardKey, "3");
    Ref<Game::CoinCollectible> coin = Coin("Coin1");
    EXPECT_EQ(coin->get_Id()->ToUtf8(), "Coin1");
    int any = 0;
    int own = 0;
    // This listener is static and hears every coin, so it is added once and also hears the second
    // object. The one added to `coin` hears that object alone, which is why `again` gets its own
    // below.
    Game::CoinCollectible::AddAnyCoinCollectedListener(Game::CoinCollectible::Notification::FromCallable(this, [&any] { ++any; }));
    coin->AddCollectedListener(Game::CoinCollectible::Notification::FromCallable(this, [&own] { ++own; }));
    coin->Collect();
    EXPECT_TRUE(coin->IsHidden());
    EXPECT_EQ(Game::ProgressStore::GetCollectibleState(S("Meadow"), S("Coin1")), 2);
    EXPECT_EQ(Game::ProgressStore::GetCollectiblesFound(S("Meadow")), 1);
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 3);
    EXPECT_EQ(director->pickupsCollected, 0) << "coins are not the run's pickups";
    EXPECT_EQ(CountPieces(), 1);
    // Pieces spawn at 0, 1 and 2 seconds. The checks come after 30, 90 and 150 frames, that is at
    // 0.5, 1.5 and 2.5 seconds, halfway between two spawns, so a frame more or less does not
    // matter. The coins themselves were all added at the pickup.
    RunFrames(30);
    EXPECT_EQ(CountPieces(), 1);
    RunFrames(60);
    EXPECT_EQ(CountPieces(), 2);
    RunFrames(60);
    EXPECT_EQ(CountPieces(), 3);
    EXPECT_EQ(any, 1);
    EXPECT_EQ(own, 1);

    // A later play: the same coin again pays nothing and records nothing, but both notify.
    coin->get_gameObject()->set_name(S("Old"));
    Ref<Game::CoinCollectible> again = Coin("Coin1");
    again->AddCollectedListener(Game::CoinCollectible::Notification::FromCallable(this, [&own] { ++own; }));
    again->Collect();
    RunFrames(200);
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 3);
    EXPECT_EQ(Game::ProgressStore::GetCollectiblesFound(S("Meadow")), 1);
    EXPECT_EQ(CountPieces(), 3);
    EXPECT_EQ(any, 2);
    EXPECT_EQ(own, 2);

    // The bonus doubles coins and pieces.
    Game::GameTimer::RunFor(1000);
    // 2 x 3 = 6 coins are added to the 3 from before, and six more pieces join the three still
    // hanging in the scene, so both totals are 9.
    Coin("Coin2")->Collect();
    RunFrames(6 * 60);
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 9);
    EXPECT_EQ(CountPieces(), 9);
}

// The reward table is left empty at first, so the pickup is recorded as state 1: found and
// counted, but unpaid. Once a reward of 2 is set, the next pickup pays it and moves the state to 2
// without counting the find again.
TEST_F(LevelRewardsTest, ACoinFoundWithoutARewardPaysOnceLaterAndACoinOutsideTheNamingRulesHides)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<Game::CoinCollectible> coin = Coin("Early");
    coin->Collect();
    EXPECT_EQ(Game::ProgressStore::GetCollectibleState(S("Meadow"), S("Early")), 1);
    EXPECT_EQ(Game::ProgressStore::GetCollectiblesFound(S("Meadow")), 1);
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 0);
    coin->get_gameObject()->set_name(S("Old"));
    SetTable(Game::CoinCollectible::kRewardSection, Game::CoinCollectible::kRewardKey, "2");
    Coin("Early")->Collect();
    EXPECT_EQ(Game::ProgressStore::GetCollectibleState(S("Meadow"), S("Early")), 2);
    EXPECT_EQ(Game::ProgressStore::GetCollectiblesFound(S("Meadow")), 1) << "not counted twice";
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 2);

    Ref<Game::CoinCollectible> marked = Coin("Any", "Cave_CoinId_7");
    EXPECT_EQ(marked->get_Id()->ToUtf8(), "Cave_CoinId_7");
    Ref<Game::CoinCollectible> stray = Coin("Stray", "Rocks");
    EXPECT_TRUE(stray->IsHidden());
    EXPECT_EQ(stray->get_Id()->get_Length(), 0);
    stray->Collect();
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 2) << "a hidden coin is not picked up";

    SetTable(Game::CoinCollectible::kRewardSection, Game::CoinCollectible::kRewardKey, "2147483647");
    Coin("Huge")->Collect();
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 2);
    EXPECT_EQ(m_Log.CountContaining("is beyond"), 1u);
}

TEST_F(LevelRewardsTest, TheCollectAllTrackerReportsOnlyWhenAPickupCompletesTheSet)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    Game::AchievementReporter::instance = GameObject::Create(S("Reporter"))->AddComponent<Game::AchievementReporter>();
    Game::AchievementReporter::SetService(platform);
    gametest::AchievementStore();
    // Makes a tracker and runs one frame, in which it counts its set and may remove itself. The
    // returned reference tests false if it did. The names are set while the object is inactive,
    // because the counting at start depends on them.
    auto tracker = [this](const std::string& target) {
        Ref<GameObject> object = GameObject::Create(S("Tracker"));
        object->SetActive(false);
        Ref<Game::CollectAllAchievement> made = object->AddComponent<Game::CollectAllAchievement>();
        made->targetName = S(target);
        made->achievementId = S("AllCoins");
        object->SetActive(true);
        RunFrames(1);
        return made;
    };
    // Group mode: two coins under the group, one found in an earlier play; a name without a collectible.
    Ref<Game::CoinCollectible> a = Coin("GroupA");
    Ref<Game::CoinCollectible> b = Coin("GroupB");
    // Puts the coins' container under the group object. The tracker must be made after this, since
    // it counts its targets when it starts.
    GameObject::Find(S(Game::CoinCollectible::kContainerName))
        ->get_transform()
        ->set_parent(GameObject::Create(S(Game::CollectAllAchievement::kGroupObjectName))->get_transform());
    // Stands for an earlier play: "GroupA" is in the store as found although this coin object was
    // never collected. The tracker therefore starts with 1 of 2, watches "GroupB" alone, and
    // reports when that pickup makes it 2 of 2.
    Game::ProgressStore::MarkCollectibleFound(S("Meadow"), S("GroupA"), false);
    Ref<Game::CollectAllAchievement> group = tracker(Game::CollectAllAchievement::kGroupMarker);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->targetCount, 2);
    EXPECT_EQ(group->collectedCount, 1);
    EXPECT_TRUE(platform->reports.empty());
    group->OnTargetCollected(a);
    EXPECT_TRUE(platform->reports.empty()) << "not a watched collectible";
    b->Collect();
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(platform->reports[0].first, "AllCoins");
    group->OnTargetCollected(b);
    EXPECT_EQ(platform->reports.size(), 1u) << "a second notice does nothing";

    // All found before: nothing at start, and nothing later since nothing is watched.
    Ref<Game::CollectAllAchievement> done = tracker("GroupB");
    EXPECT_TRUE(done) << "a set counted from earlier plays stays";
    EXPECT_EQ(platform->reports.size(), 1u);
    EXPECT_FALSE(tracker("NoSuchObject")) << "an empty set removes the tracker";

    // The order of the last checks matters: the completed state is stored first, and then the
    // whole store is taken away. Either one alone is enough to remove the tracker.
    gametest::StoreAchievement(S("AllCoins"), 100, true);
    EXPECT_FALSE(tracker("GroupB")) << "a completed achievement removes the tracker";
    Game::SecondaryXmlStore::instance = nullptr;
    EXPECT_FALSE(tracker("GroupB")) << "no progress store";
}

TEST_F(LevelRewardsTest, ABurstSpreadsItsPiecesAtItsRateAndARateOfZeroIsOne)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Counter(Vector3(0, 100, 0), 0);
    Ref<GameObject> object = GameObject::Create(S("Burst"));
    object->SetActive(false);
    Ref<Game::PieceBurst> burst = object->AddComponent<Game::PieceBurst>();
    burst->count = 5;
    // Keeps the component alive after its five pieces, since the test goes on to call Configure on
    // it.
    burst->destroyAfterBurst = false;
    object->SetActive(true);
    RunFrames(2);
    // Frames of 1/60 s: each check lies between two spawn times (0, 0.05, 0.1, 0.15, 0.2).
    for (int expected : {1, 2, 3, 4, 5})
    {
        EXPECT_EQ(CountPieces(), expected);
        RunFrames(3);
    }
    EXPECT_EQ(CountPieces(), 5);
    // The first piece of a burst spawns at once, so the count goes from 5 to 6. A rate of 0 is
    // replaced by 1, so the second follows after one second: not yet after 50 frames (0.83 s), but
    // after 70 (1.17 s).
    burst->Configure(2, true, 0);
    EXPECT_EQ(burst->rate, 1.0f);
    EXPECT_EQ(CountPieces(), 6);
    RunFrames(50);
    EXPECT_EQ(CountPieces(), 6);
    RunFrames(20);
    EXPECT_EQ(CountPieces(), 7);
    // A negative count spawns nothing. The next call sets NaN, which is replaced by 1 like the 0
    // above, and spawns its first piece at once. With the direct Spawn below the count goes 7, 8,
    // 9.
    burst->Configure(-3, true, 20);
    burst->Configure(2, true, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(burst->rate, 1.0f);

    collector->Spawn(0, 0, 0, Vector3(0, 0, 0), 0.01f);
    EXPECT_EQ(CountPieces(), 9) << "a delay of 0.01 spawns at once (with the NaN-rate burst's first)";
}

TEST_F(LevelRewardsTest, PiecesFlyIntoTheCounterAndTheSixthArrivalSoundOfAFrameIsDropped)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // Added before the counter is made, so that the counter starts by showing 6. Taking the 6 off
    // again lets the arriving pieces count it back up to the stored total.
    Game::ProgressStore::AddCoins(6);
    Ref<Game::CollectCounterHud> hud = Counter(Vector3(0, 0, 0), 0);
    EXPECT_EQ(hud->get_ShownCount(), 6);
    hud->AddShown(-6);
    // The pieces start 0 to 0.5 units from the counter and without speed. All six are close enough
    // to arrive in the same frame, which is what brings the limit on arrival sounds into play.
    for (int i = 0; i < 6; ++i)
        collector->Spawn(0.1f * i, 0, 0, Vector3(0, 0, 0), 0);
    const int playing = CountPlaying();
    RunFrames(1);
    EXPECT_EQ(CountPlaying() - playing, 5) << "five arrival sounds, the sixth dropped";
    EXPECT_EQ(CountPieces(), 0);
    EXPECT_FALSE(collector->pieces) << "all in: the list goes";
    EXPECT_EQ(hud->get_ShownCount(), 6) << "settled to the stored total";
    EXPECT_GT(collector->target->get_localScale().x, 1.2f) << "the pulse";

    // A piece thrown away from a counter 20 units off is drawn in by the speed curve.
    Ref<Game::CollectCounterHud> far = Counter(Vector3(0, 20, 0), 15);
    Game::ProgressStore::AddCoins(1);
    // The piece starts out at 20 units a second, directly away from the counter above it. Ten
    // seconds of frames give the pull of 15 time to turn it round and bring it in.
    collector->Spawn(0, 0, 0, Vector3(0, -20, 0), 0);
    RunFrames(600);
    EXPECT_EQ(CountPieces(), 0);
    EXPECT_EQ(far->get_ShownCount(), 7);
}

// Frame counts turned into time: 60 frames are 1 s, 89 are 1.48 s (0.52 s left, still full size),
// 105 are 1.75 s (0.25 s left) and 125 are 2.08 s, past the lifetime. The scale runs from 1 down
// to 0.01, so halfway it is 0.01 + 0.99 x 0.5 = 0.505.
TEST_F(LevelRewardsTest, APopupOfLifetimeTwoShrinksOverItsLastHalfSecondAndGoes)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<GameObject> object = GameObject::Create(S("Popup"));
    Ref<Game::RisingPopup> popup = object->AddComponent<Game::RisingPopup>();
    RunFrames(60);
    EXPECT_NEAR(object->get_transform()->get_position().y, 2.0f, 0.05f) << "rising 2 units a second";
    RunFrames(29);
    EXPECT_NEAR(object->get_transform()->get_localScale().x, 1.0f, 1e-5f) << "full size until 0.5 s remain";
    RunFrames(16);
    EXPECT_NEAR(object->get_transform()->get_localScale().x, 0.01f + 0.99f * 0.5f, 0.02f) << "halfway down at 0.25 s left";
    RunFrames(20);
    EXPECT_FALSE(popup) << "removed at the end of its life";
}
}  // namespace levelrewardstests

// Makes the class and its field known by name. Without the field entry the level description could
// not set `pling`, and the check in StartLevel would fail.
MANAGED_REGISTER(levelrewardstests::RewardSoundBank, Game::kGameImage, "", "RewardSoundBank") { MANAGED_FIELD(pling); }
