// The gameplay director's collectibles (placement, saved placement, pickups) and its analytics
// reports, in the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Game/Levels/CollectibleItem.h"
#include "Game/Levels/CollectibleSpawnPoint.h"
#include "Game/Menus/LevelCompleteReports.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/GameAnalytics.h"
#include "Game/Services/StockItems.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Utility/LevelChallenge.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Physics/BoxCollider.h"

using Game::GameplayDirector;
using Game::ProgressStore;
using Game::UiEvent;
using managed::Ref;
using managed::String;
using GO = ZelvoEngine::GameObject;

namespace directorreportstests
{
using Event = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

// Fixture for the collectible tests. A test acts on the director, then reads the outcome from the
// items in the scene, the placement text in the local store or the recorded events.
class DirectorReportsTest : public directortest::DirectorPlayerTest
{
protected:
    // These statics outlive a test. The sender's callable holds this fixture's pointer, so left in
    // place it would make a later report append to the events of a destroyed object; the other two
    // would carry state into the next test.
    ~DirectorReportsTest() override
    {
        Game::AnalyticsReporter::sender = nullptr;
        Game::LevelCompleteReports::persistent = nullptr;
        GameplayDirector::s_FirstCollectibleReported = false;
    }

    // Spawn points A, B, C and D under the collectible root, at x = 1, 2, 3, 4; prefabs of the
    // common items gem and coin and the rare star.
    void SetUpCollectibles(const std::vector<std::string>& extraItems = {})
    {
        ASSERT_NO_FATAL_FAILURE(StartScene());
        Ref<GO> root = GO::Create(S(GameplayDirector::kCollectibleRootName));
        for (int i = 0; i < 4; ++i)
        {
            // The loop counter gives name and place together: i = 0 is A at x = 1, i = 3 is D at x
            // = 4. The names are what the saved placement text refers to, and the different x
            // values let a test match an item to its point.
            Ref<GO> point = GO::Create(S(std::string(1, static_cast<char>('A' + i))));
            point->get_transform()->SetParent(root->get_transform());
            point->get_transform()->set_position(ZelvoEngine::Vector3(1.0f + i, 0, 0));
            point->AddComponent<Game::CollectibleSpawnPoint>();
        }
        m_Data->collectiblePrefabs = managed::New<Game::GameDataRegistry::Prefabs>();
        std::vector<std::string> items = {"gem", "coin"};
        items.insert(items.end(), extraItems.begin(), extraItems.end());
        items.push_back("star");
        for (const std::string& id : items)
        {
            Ref<Game::CollectibleItem> item = Prefab<Game::CollectibleItem>("Item_" + id);
            item->itemKey = S(id);
            m_Data->collectiblePrefabs->Add(item->get_gameObject());
        }
    }

    // Looks the items up by type in the scene. Tests count on the prefabs staying out of the
    // result, as they expect an empty list right after SetUpCollectibles.
    std::vector<Ref<Game::CollectibleItem>> PlacedItems()
    {
        std::vector<Ref<Game::CollectibleItem>> placed;
        auto found = ZelvoEngine::Object::FindObjectsOfType<Game::CollectibleItem>();
        for (int32_t i = 0; found && i < found->GetLength(); ++i)
            placed.push_back(found->Data()[i]);
        return placed;
    }
    // Removes the items at once, without waiting for a frame, so a placement made next is counted
    // alone.
    void DestroyPlacedItems()
    {
        for (const Ref<Game::CollectibleItem>& item : PlacedItems())
            ZelvoEngine::Object::DestroyImmediate(item->get_gameObject().Get());
    }
    std::string PlacementKey() const { return LevelName() + GameplayDirector::kCollectiblePlacementSuffix; }
    std::string SavedPlacement()
    {
        // The fallback keeps a key that was never written apart from a stored empty text. The
        // tests need the difference: a limit of 0 leaves the key unwritten, while the last pickup
        // leaves an empty text.
        Ref<String> saved = ProgressStore::GetString(S(PlacementKey()), S("<none>"), ProgressStore::LocalStore, nullptr);
        return saved ? saved->ToUtf8() : "<null>";
    }
    void SetSavedPlacement(const std::string& text)
    {
        ProgressStore::SetString(S(PlacementKey()), S(text), ProgressStore::LocalStore);
    }
    void EnableFeature() { ProgressStore::SetBool(S(GameplayDirector::kCollectiblesFeatureKey), true, ProgressStore::LocalStore); }

    // Every analytics event from now on, with its parameters in order.
    void RecordEvents()
    {
        Game::AnalyticsReporter::sender = Game::AnalyticsReporter::Sender::FromCallable(
            this, [this](Ref<String> name, Ref<Game::AnalyticsReporter::Parameters> parameters) {
                // Name and parameters are copied into standard strings, so the record does not
                // depend on the managed objects afterwards. An event sent without parameters is
                // kept with an empty list.
                Event event{name->ToUtf8(), {}};
                if (parameters)
                {
                    Ref<managed::List<Ref<String>>> keys = parameters->get_Keys();
                    for (int32_t i = 0; i < keys->get_Count(); ++i)
                        event.second.emplace_back(keys->get_Item(i)->ToUtf8(), parameters->get_Item(keys->get_Item(i))->ToUtf8());
                }
                events.push_back(event);
            });
    }
    // The events other than the progress snapshots that follow item reports.
    std::vector<Event> Reports() const
    {
        std::vector<Event> reports;
        for (const Event& event : events)
            if (event.first != Game::GameAnalytics::kProgressEvent)
                reports.push_back(event);
        return reports;
    }

    std::vector<Event> events;
};

TEST_F(DirectorReportsTest, PlacementFollowsTheSwitchTheLimitAndForceAndNeverMovesTheLastSpawnPoint)
{
    ASSERT_NO_FATAL_FAILURE(SetUpCollectibles());
    director->collectibleCount = 2;
    director->PlaceCollectibles(false);
    EXPECT_TRUE(PlacedItems().empty()) << "the feature is off on a fresh save";
    EXPECT_EQ(SavedPlacement(), "<none>");

    // Force overrides both the switch, still off here, and the limit of 2.
    director->PlaceCollectibles(true);
    std::vector<Ref<Game::CollectibleItem>> placed = PlacedItems();
    ASSERT_EQ(placed.size(), 4u) << "force fills every spawn point";
    std::set<std::string> points;
    for (const Ref<Game::CollectibleItem>& item : placed)
    {
        ASSERT_TRUE(item->spawnPoint);
        points.insert(item->spawnPoint->get_gameObject()->get_name()->ToUtf8());
        EXPECT_EQ(item->get_transform()->get_position().x, item->spawnPoint->get_transform()->get_position().x);
        EXPECT_EQ(item->get_gameObject()->get_name()->ToUtf8(), "Item_" + item->itemKey->ToUtf8());
    }
    EXPECT_EQ(points.size(), 4u);

    EnableFeature();
    auto spawnPoints = ZelvoEngine::Object::FindObjectsOfType<Game::CollectibleSpawnPoint>();
    // The excluded point is the last one in the order the search returns, which need not be D, so
    // its name is read from the result instead of being written out.
    const std::string last = spawnPoints->Data()[spawnPoints->GetLength() - 1]->get_gameObject()->get_name()->ToUtf8();
    std::set<std::string> chosen;
    for (int32_t seed = 1; seed <= 40; ++seed)
    {
        DestroyPlacedItems();
        // Without this the placement saved for the previous seed would be restored, and the new
        // seed would have no effect.
        ProgressStore::DeleteKey(S(PlacementKey()), ProgressStore::LocalStore);
        // A fixed seed makes a failing placement repeatable; the messages below name it.
        ZelvoEngine::Random::set_seed(seed);
        director->PlaceCollectibles(false);
        placed = PlacedItems();
        ASSERT_EQ(placed.size(), 2u) << "seed " << seed;
        std::set<std::string> saved;
        for (const Ref<Game::CollectibleItem>& item : placed)
        {
            const std::string point = item->spawnPoint->get_gameObject()->get_name()->ToUtf8();
            EXPECT_NE(point, last) << "seed " << seed;
            chosen.insert(point);
            // Built in the saved form, such as B:gem, and kept in a set because the order of the
            // scene search need not be the order of the text.
            saved.insert(point + ":" + item->itemKey->ToUtf8());
        }
        const std::string text = SavedPlacement();
        // Two entries have one separator: B:gem;A:coin splits at index 5 into B:gem and A:coin. A
        // third entry would stay inside the second half and fail the comparison.
        const size_t split = text.find(';');
        ASSERT_NE(split, std::string::npos) << text;
        EXPECT_EQ((std::set<std::string>{text.substr(0, split), text.substr(split + 1)}), saved) << "seed " << seed;
    }
    EXPECT_EQ(chosen.size(), 3u) << "the other three spawn points all take their turn";

    DestroyPlacedItems();
    ProgressStore::DeleteKey(S(PlacementKey()), ProgressStore::LocalStore);
    director->collectibleCount = 0;
    director->PlaceCollectibles(false);
    EXPECT_TRUE(PlacedItems().empty());
    EXPECT_EQ(SavedPlacement(), "<none>") << "a limit of 0 writes nothing";
}

// Feeds stored texts straight to RestoreCollectibles, which either places all the entries and
// returns true or places none and returns false.
TEST_F(DirectorReportsTest, ASavedPlacementIsRestoredWholeOrReplacedByANewOne)
{
    // The extra key contains the separator itself. C:odd:one has to be cut at its first colon,
    // giving point C and item odd:one.
    ASSERT_NO_FATAL_FAILURE(SetUpCollectibles({"odd:one"}));
    EnableFeature();
    director->collectibleCount = 2;
    struct Case
    {
        const char* saved;
        bool restored;
        std::set<std::pair<std::string, std::string>> items;
    };
    // A rejected text fails as a whole: in B:gem;Z:coin the first entry is good, but there is no
    // point Z, so not even the gem is placed. B:gem; fails on the empty entry after the separator,
    // and B:ruby on an item without a prefab.
    const Case cases[] = {
        {"B:gem;A:coin", true, {{"B", "gem"}, {"A", "coin"}}},
        {"C:odd:one", true, {{"C", "odd:one"}}},
        {"B:gem;", false, {}},
        {";B:gem", false, {}},
        {"B:gem;Z:coin", false, {}},
        {"B:ruby", false, {}},
        {"B:", false, {}},
        {":gem", false, {}},
        {"B", false, {}},
        {"", false, {}},
    };
    Ref<GO> root = GO::Find(S(GameplayDirector::kCollectibleRootName));
    for (const Case& c : cases)
    {
        DestroyPlacedItems();
        SetSavedPlacement(c.saved);
        EXPECT_EQ(director->RestoreCollectibles(root), c.restored) << c.saved;
        std::set<std::pair<std::string, std::string>> items;
        for (const Ref<Game::CollectibleItem>& item : PlacedItems())
            items.emplace(item->spawnPoint->get_gameObject()->get_name()->ToUtf8(), item->itemKey->ToUtf8());
        EXPECT_EQ(items, c.items) << c.saved;
        // The director's list has to be rebuilt by the restore, not added to: the first case
        // leaves two placements, and the second expects one.
        EXPECT_EQ(director->collectiblePlacements->get_Count(), static_cast<int32_t>(c.items.size())) << c.saved;
        // A restored text is still valid, so the ordinary placement would bring it back instead of
        // drawing a new one.
        if (c.restored)
            continue;
        DestroyPlacedItems();
        director->PlaceCollectibles(false);
        EXPECT_EQ(PlacedItems().size(), 2u) << "a discarded placement gives way to a new one: " << c.saved;
        EXPECT_NE(SavedPlacement(), c.saved);
    }
}

// Follows one saved pair, A:gem;B:coin, until it is used up: the gem goes by touch, the coin by a
// directly sent event, and a new pair is drawn once the text is empty.
TEST_F(DirectorReportsTest, APickupCountsTheItemReportsItAndShrinksTheSavedPlacementUntilAFreshSet)
{
    ASSERT_NO_FATAL_FAILURE(SetUpCollectibles());
    EnableFeature();
    director->collectibleCount = 2;
    Game::GameConfig::Current()->AnalyticsEnabled = true;
    RecordEvents();
    // A stored text fixes which item lies where; a drawn placement would make the keys and counts
    // below depend on chance.
    SetSavedPlacement("A:gem;B:coin");
    director->PlaceCollectibles(false);
    ASSERT_EQ(PlacedItems().size(), 2u);
    Ref<Game::CollectibleItem> atA;
    for (const Ref<Game::CollectibleItem>& item : PlacedItems())
        if (item->spawnPoint->get_gameObject()->get_name()->ToUtf8() == "A")
            atA = item;
    ASSERT_TRUE(atA);

    // A part of a contraption touching the item picks it once; a loose part does not.
    Ref<GO> loose = GO::Create(S("LoosePart"));
    loose->AddComponent<Game::PlainPartA>();
    atA->OnTriggerEnter(loose->AddComponent<ZelvoEngine::BoxCollider>());
    EXPECT_EQ(director->collectiblesPicked, 0);
    Ref<Game::Contraption> contraption = GO::Create(S("Contraption"))->AddComponent<Game::Contraption>();
    Ref<GO> attached = GO::Create(S("Part"));
    attached->AddComponent<Game::PlainPartA>()->contraption = contraption;
    Ref<ZelvoEngine::BoxCollider> touching = attached->AddComponent<ZelvoEngine::BoxCollider>();
    // Both touches arrive before a frame runs, when the item may still be in the scene, so the
    // second one must be ignored by the pickup itself.
    atA->OnTriggerEnter(touching);
    atA->OnTriggerEnter(touching);
    RunFrames(1);
    EXPECT_EQ(PlacedItems().size(), 1u) << "the picked item is gone";
    EXPECT_EQ(director->collectiblesPicked, 1);
    EXPECT_EQ(ProgressStore::GetItemCount(S("gem")), 1);
    EXPECT_EQ(ProgressStore::GetItemTotal(), 1);
    EXPECT_EQ(SavedPlacement(), "B:coin");
    const std::vector<Event> gained = Reports();
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_EQ(gained[0].first, Game::GameAnalytics::kItemsGainedEvent);
    EXPECT_NE(std::find(gained[0].second.begin(), gained[0].second.end(),
                        std::make_pair(std::string(Game::GameAnalytics::kSourceKey), std::string(GameplayDirector::kCollectibleSource))),
              gained[0].second.end());

    // An item without a spawn point counts but leaves the placement alone.
    Ref<Game::CollectibleItem> stray = Prefab<Game::CollectibleItem>("Stray");
    // Same key as the item at B, but no spawn point. If entries were removed by item key, B:coin
    // would vanish here.
    stray->itemKey = S("coin");
    Game::TypedEventHub<Game::CollectiblePicked>::Send(Game::CollectiblePicked(stray));
    EXPECT_EQ(director->collectiblesPicked, 2);
    EXPECT_EQ(SavedPlacement(), "B:coin");

    // The coin at B is the one placed item left. With the stray it makes two coins, and with the
    // gem three items in total.
    for (const Ref<Game::CollectibleItem>& item : PlacedItems())
        Game::TypedEventHub<Game::CollectiblePicked>::Send(Game::CollectiblePicked(item));
    EXPECT_EQ(SavedPlacement(), "") << "the last pickup leaves the empty placement";
    EXPECT_EQ(ProgressStore::GetItemCount(S("coin")), 2);
    EXPECT_EQ(ProgressStore::GetItemTotal(), 3);

    DestroyPlacedItems();
    // The empty text cannot be restored, so the placement falls through to a new draw.
    director->PlaceCollectibles(false);
    EXPECT_EQ(PlacedItems().size(), 2u) << "the next visit places a fresh set";
    const std::string fresh = SavedPlacement();
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), ';'), 1) << fresh;
}

// Adds a level that is ready to play and helpers that read the recorded reports. Tests drive the
// director with interface events or call its report methods directly, then compare event names,
// their order and their parameters.
class DirectorLevelReportsTest : public DirectorReportsTest
{
protected:
    // A built level in Building with a design of one part; analytics on and recorded.
    void BuildLevel()
    {
        ASSERT_NO_FATAL_FAILURE(StartScene());
        ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 3}}));
        director->BuildSceneObjects();
        director->LeaveIntro();
        ASSERT_EQ(director->get_GameState(), Game::GameState::Building);
        director->get_ConstructionUi()->PlacePart(m_Data->GetPartPrefab(5), 0, 0);
        Game::GameConfig::Current()->AnalyticsEnabled = true;
        // Recording begins last, so reports sent while the level is set up are not in the list and
        // a test starts with it empty.
        RecordEvents();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Event& event : Reports())
            names.push_back(event.first);
        return names;
    }
    // The marker for a missing key differs from an empty value, so a parameter that was not sent
    // can be told apart.
    static std::string Value(const Event& event, const std::string& key)
    {
        for (const auto& [k, v] : event.second)
            if (k == key)
                return v;
        return "<absent>";
    }
};

TEST_F(DirectorLevelReportsTest, WithAnalyticsOffNothingIsSentAndTheFirstPlayIsNotMarked)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    Game::GameConfig::Current()->AnalyticsEnabled = false;
    ProgressStore::SetConsumable3(1);
    for (int32_t code : {UiEvent::Play, UiEvent::Pause, UiEvent::Resume, UiEvent::Pause, UiEvent::Restart,
                         UiEvent::ClearDesign, UiEvent::UsePowerUpA, UiEvent::OpenPrompt})
        Send(code);
    director->ReportLevelStarted();
    director->ReportMilestones();
    director->ReportLevelLeft();
    EXPECT_TRUE(events.empty());

    Game::GameConfig::Current()->AnalyticsEnabled = true;
    // Puts the director back in Building, whatever state the events above left, so that Play
    // starts a run.
    director->SetGameState(Game::GameState::Building);
    Send(UiEvent::Play);
    EXPECT_EQ(Names(), (std::vector<std::string>{"level_first_play", "design_started"}))
        << "the first play was not used up while analytics was off";
}

TEST_F(DirectorLevelReportsTest, DesignReportsCarryTheLevelThePartsAndTheFirstPlayOnce)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    const std::string level = m_Context->GetCurrentLevelName()->ToUtf8();
    Send(UiEvent::Play);
    director->set_RunTime(2.5f);
    Send(UiEvent::Pause);
    Send(UiEvent::Restart);
    Send(UiEvent::Play);
    std::vector<Event> sent = Reports();
    // Two plays give two design_started reports but one level_first_play.
    ASSERT_EQ(Names(), (std::vector<std::string>{"level_first_play", "design_started", "run_paused", "restart_running",
                                                 "design_started"}));
    EXPECT_EQ(sent[0].second, (std::vector<std::pair<std::string, std::string>>{{"level", level}}));
    // The level has to come first; the other parameters are looked up by key, so their order is
    // free.
    EXPECT_EQ(sent[1].second[0], std::make_pair(std::string("level"), level));
    EXPECT_EQ(Value(sent[1], "part_count"), "1");
    EXPECT_EQ(Value(sent[1], "edits"), std::to_string(director->get_ConstructionUi()->get_EditCount()));
    EXPECT_EQ(Value(sent[1], "design"), director->get_DesignContraption()->GetSummaryText()->ToUtf8());
    EXPECT_EQ(sent[2].second, (std::vector<std::pair<std::string, std::string>>{{"level", level}, {"run_time", "2.5"}}));

    events.clear();
    Send(UiEvent::BackToBuilding);
    Send(UiEvent::ClearDesign);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], (Event{"design_cleared", {{"level", level}, {"part_count", "1"}}}))
        << "the parts are counted before the design is cleared";
}

// The code is na with a single challenge or in sandbox mode. With two challenges and the level
// completed it starts with 1, followed by a for challenge 1 and b for challenge 2 when they are
// achieved.
TEST_F(DirectorLevelReportsTest, TheCompletionCodeNeedsTwoChallengesAndNamesWhatIsDone)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    const Ref<String> level = m_Context->GetLevelNameOrLoaded();
    director->challenges->Clear();
    Ref<Game::LevelChallenge> first = Prefab<Game::LevelChallenge>("First");
    first->SetNumber(1);
    Ref<Game::LevelChallenge> second = Prefab<Game::LevelChallenge>("Second");
    second->SetNumber(2);
    director->challenges->Add(first);
    ProgressStore::MarkLevelCompleted(level);
    EXPECT_EQ(director->GetCompletionCode()->ToUtf8(), "na") << "one challenge";
    director->challenges->Add(second);
    EXPECT_EQ(director->GetCompletionCode()->ToUtf8(), "1");
    ProgressStore::MarkObjectiveAchieved(level, 2);
    // Challenge 2 alone gives b, so the letter follows the challenge number, not how many are
    // achieved.
    EXPECT_EQ(director->GetCompletionCode()->ToUtf8(), "1b");
    ProgressStore::MarkObjectiveAchieved(level, 1);
    // Challenge 2 was achieved first, yet a comes before b: the time of achieving does not set the
    // order.
    EXPECT_EQ(director->GetCompletionCode()->ToUtf8(), "1ab");
    director->sandboxMode = true;
    EXPECT_EQ(director->GetCompletionCode()->ToUtf8(), "na");
    director->sandboxMode = false;

    director->ReportLevelStarted();
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].first, "level_started");
    EXPECT_EQ(Value(Reports()[0], "completion"), "1ab");
    EXPECT_EQ(Value(Reports()[0], "total_progress"), "0");
}

TEST_F(DirectorLevelReportsTest, APowerUpReportsTheStockLeftThenItsItemUse)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    ProgressStore::SetConsumable3(1);
    Send(UiEvent::UsePowerUpA);
    ASSERT_EQ(ProgressStore::GetConsumable3(), 0);
    const std::vector<Event> sent = Reports();
    // The stock report comes before the item report, and it already shows the stock after the use:
    // 1 before, 0 left.
    ASSERT_EQ(Names(), (std::vector<std::string>{"power_up_a_used", Game::GameAnalytics::kItemsUsedEvent}));
    EXPECT_EQ(Value(sent[0], "stock_left"), "0");
    EXPECT_EQ(Value(sent[0], "completion"), "na");
    EXPECT_EQ(Value(sent[1], Game::GameAnalytics::kItemKey), Game::StockItems::AnalyticsName(44)->ToUtf8());
    EXPECT_EQ(Value(sent[1], Game::GameAnalytics::kAmountKey), "1");
    EXPECT_EQ(Value(sent[1], Game::GameAnalytics::kLevelKey), m_Context->GetCurrentLevelName()->ToUtf8());
    // Searches events directly, as Reports leaves the snapshot out.
    EXPECT_NE(std::find_if(events.begin(), events.end(), [](const Event& e) { return e.first == Game::GameAnalytics::kProgressEvent; }),
              events.end()) << "the item report sends the progress snapshot";
}

// Sends three reports while the remembered values fill up. The previous pattern goes into
// completion and the new pattern into result, with none where a value is missing.
TEST_F(DirectorLevelReportsTest, LevelEndReportsCopyTheRememberedValuesOrTheirDefault)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    const std::string level = m_Context->GetCurrentLevelName()->ToUtf8();
    director->set_RunTime(4.0f);
    // Sent while the remembered values are still null, so both fields fall back to none.
    director->ReportLevelReplayed();
    Game::LevelCompleteReports::persistent = managed::New<Game::AnalyticsReporter::Parameters>();
    Game::LevelCompleteReports::persistent->set_Item(S(Game::LevelCompleteReports::kPreviousPatternKey), S("010"));
    director->ReportCompleteExit();
    Game::LevelCompleteReports::persistent->set_Item(S(Game::LevelCompleteReports::kNewPatternKey), S("111"));
    director->ReportLevelLeft();
    EXPECT_EQ(Reports(), (std::vector<Event>{
                             {"level_replayed", {{"level", level}, {"completion", "none"}, {"result", "none"}, {"run_time", "4"}}},
                             {"exit_after_complete", {{"level", level}, {"completion", "010"}, {"result", "none"}, {"run_time", "4"}}},
                             {"next_level", {{"level", level}, {"completion", "010"}, {"result", "111"}, {"run_time", "4"}}},
                         }));
}

TEST_F(DirectorLevelReportsTest, EachMilestoneIsReportedOnceWhenReached)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    AddEpisode("m", 2);
    director->ReportMilestones();
    // Checks events rather than Reports, so not even a progress snapshot may be sent.
    EXPECT_TRUE(events.empty()) << "no level is completed";
    ProgressStore::MarkLevelCompleted(S("m0"));
    ProgressStore::MarkLevelCompleted(S("m1"));
    director->ReportMilestones();
    director->ReportMilestones();
    // The two levels complete all three milestones at once; the list shows the order in which one
    // call sends them.
    EXPECT_EQ(Reports(), (std::vector<Event>{{"milestone_regular_levels", {}}, {"milestone_main_content", {}},
                                             {"milestone_everything", {}}}));
}
}  // namespace directorreportstests
