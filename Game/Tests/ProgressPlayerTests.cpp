// The progress store and the level rules in the player, where the level context is a live scene
// object: the rules over a catalogue, and the store's start-up with its defaults and upgrade.
#include <gtest/gtest.h>

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Levels/CollectionCopyBuilder.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Levels/LevelProgress.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/Managed/IO/File.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"
#include "TestSupport/ManagedExceptions.h"

namespace progressplayertests
{
using Game::LevelProgress;
using Game::ProgressStore;
using managed::Ref;
using managed::String;

// The store id handed to the keyed ProgressStore calls below. SetCollectibles writes under the
// same id, so values the tests set and values the rules read meet in one place.
constexpr int32_t kLocal = ProgressStore::LocalStore;

// Joins the running player with the hand-made catalogue. A test calls StartScene first, because
// m_Data is null until then, next opens the store directly or lets StartProgressStore do it, and
// then drives the static rules. Those rules find their data through static instances, which
// outlive a single test, so the destructor has to clear them.
class ProgressPlayerTest : public gametest::GamePlayerTest, public gametest::CatalogBuilder
{
protected:
    ~ProgressPlayerTest() override
    {
        // The store component saves on the quit's pause, so the player quits before the store closes.
        QuitApplication();
        // These statics belong to the process and not to the fixture. Left set, they would hand
        // the next test this one's progress, listeners and scene objects.
        ProgressStore::Store = nullptr;
        ProgressStore::Instance = nullptr;
        ProgressStore::SaveEnabled = true;
        ProgressStore::LevelNameSelector = nullptr;
        Game::TypedEventHub<Game::GameStateChange>::handlers = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::GameConfig::instance = nullptr;
    }
    // The scene holds the level context and the shared settings; the catalogue is the test's.
    void StartScene()
    {
        // A fatal assertion inside a called function returns from that function alone, so the
        // wrapper is needed to stop here when compiling fails.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"LevelContext", "SaveFileStoreHost", "ProgressStore", "GameConfig"},
            gametest::ScriptObject("Context", "LevelContext") + "," + gametest::ScriptObject("Settings", "SaveFileStoreHost") +
                "," + gametest::ScriptObject("Config", "GameConfig"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        MakeCatalog();
        // Fatal, since the next statement dereferences the instance.
        ASSERT_TRUE(Game::LevelContext::get_Instance());
        Game::LevelContext::get_Instance()->gameData = m_Data;
    }
    std::string SaveFile() const { return PersistentFolder() + "/progress.dat"; }
    void OpenStore() { ProgressStore::OpenStore(S(SaveFile())); }
    // Adds the progress store's component; it starts with the next frame.
    void StartProgressStore()
    {
        // The component is added at run time instead of being part of the scene, which gives a
        // test the chance to write an older save file before start-up reads it.
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(S("Progress"));
        object->AddComponent<ProgressStore>();
        RunFrames(1);
    }
    // The fallback is 0, so a result of 0 also stands for a store without a version key.
    static int32_t Version() { return ProgressStore::GetInt(S("data_version"), 0, kLocal, nullptr); }
    // The director's numbered milestones, each the rule of its place.
    static void ExpectMilestones(bool first, bool second, bool third)
    {
        EXPECT_EQ(LevelProgress::IsMilestone1Reached(), first);
        EXPECT_EQ(LevelProgress::IsMilestone2Reached(), second);
        EXPECT_EQ(LevelProgress::IsMilestone3Reached(), third);
    }
};
}  // namespace progressplayertests

using namespace progressplayertests;

// Levels come in groups of five: indices 4, 9 and 14 are bonus levels and the four before each are
// its group. A regular level waits for the nearest regular level before it. A bonus level compares
// its group's summed collectibles with requirement entry level / 5.
TEST_F(ProgressPlayerTest, RegularLevelsFollowTheirPredecessorAndBonusLevelsTheirGroupsCollectibles)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    OpenStore();
    // Twelve levels give indices 0 to 11, with bonus level 4 needing 8 collectibles and bonus
    // level 9 needing 1. Episode b gets no requirements, which the raising case further down
    // relies on.
    AddEpisode("a", 12, {8, 1});
    AddEpisode("b", 3);

    // The first level of an episode has no predecessor, so it is open on an empty store, in the
    // second episode as well.
    EXPECT_TRUE(LevelProgress::IsLevelPlayable(0, 0));
    EXPECT_TRUE(LevelProgress::IsLevelPlayable(1, 0));
    EXPECT_FALSE(LevelProgress::IsLevelPlayable(0, 1));
    EXPECT_FALSE(LevelProgress::IsLevelUnlocked(0, 1));
    ProgressStore::MarkLevelCompleted(S("a0"));
    EXPECT_TRUE(LevelProgress::IsLevelPlayable(0, 1));
    EXPECT_TRUE(LevelProgress::IsLevelUnlocked(0, 1));
    EXPECT_FALSE(LevelProgress::IsLevelPlayable(0, 5));
    // a1 and a2 are still not completed here, so the rule looks at the direct predecessor and not
    // at the whole chain.
    ProgressStore::MarkLevelCompleted(S("a3"));
    EXPECT_TRUE(LevelProgress::IsLevelPlayable(0, 5)) << "level 5 follows level 3 whatever bonus level 4 holds";

    // a3 gets no count and adds 0, so the sum is exactly the required 8: reaching the requirement
    // is enough, it need not be exceeded.
    SetCollectibles("a0", 3);
    SetCollectibles("a1", 3);
    SetCollectibles("a2", 2);
    EXPECT_TRUE(LevelProgress::IsLevelPlayable(0, 4)) << "3 + 3 + 2 + 0 against 8";
    m_Data->episodes->get_Item(0)->collectibleRequirements->set_Item(0, 9);
    EXPECT_FALSE(LevelProgress::IsLevelPlayable(0, 4)) << "against 9";
    int32_t collected = 0, required = 0;
    // The 8 collectibles in a0 to a2 must not leak into the second group, so the expected sum is
    // a7's 1 alone.
    SetCollectibles("a7", 1);
    LevelProgress::GetBonusProgress(0, 9, collected, required);
    EXPECT_EQ(collected, 1) << "bonus level 9 sums levels 5 to 8";
    EXPECT_EQ(required, 1) << "and reads requirement entry 1";

    // Index 14 lies beyond the episode's 12 levels and still counts as a bonus level: the answer
    // comes from the index alone, without a range check.
    for (int level : {4, 9, 14})
        EXPECT_TRUE(LevelProgress::IsBonusLevel(0, level)) << level;
    for (int level : {0, 5, 10})
        EXPECT_FALSE(LevelProgress::IsBonusLevel(0, level)) << level;
    // Stepping back from 5 lands on bonus level 4, which is skipped, giving 3. From 1 the step to
    // 0 needs no skip.
    EXPECT_EQ(LevelProgress::GetPreviousRegularLevel(5), 3);
    EXPECT_EQ(LevelProgress::GetPreviousRegularLevel(1), 0);
    EXPECT_FALSE(LevelProgress::IsValidEpisode(-1));
    EXPECT_FALSE(LevelProgress::IsValidEpisode(2));
    // Episode b has three levels, so 2 is its last valid index and 3 the first invalid one.
    EXPECT_TRUE(LevelProgress::IsValidLevel(1, 2));
    EXPECT_FALSE(LevelProgress::IsValidLevel(1, 3));

    // A catalogue shorter than a rule reads raises to the caller.
    EXPECT_MANAGED_THROW(LevelProgress::IsLevelPlayable(1, 4), managed::ArgumentOutOfRangeException);
    // Bonus level 14 would need levels 10 to 13 and requirement entry 2, while the episode ends at
    // level 11 and has entries 0 and 1.
    EXPECT_MANAGED_THROW(LevelProgress::IsLevelPlayable(0, 14), managed::ArgumentOutOfRangeException);
    EXPECT_MANAGED_THROW(LevelProgress::GetEpisode(5), managed::ArgumentOutOfRangeException);

    // The development flag with the development switch opens everything.
    Game::GameConfig::get_Instance()->Data->FlagD = true;
    // Level 10 was never completed, so level 11 would be closed under the ordinary rule.
    ProgressStore::SetBool(S("dev_switch"), true, kLocal);
    EXPECT_TRUE(LevelProgress::IsLevelPlayable(0, 11));
}

// Milestone 1 follows the regular levels, milestone 2 the main content (bonus level and ordinary
// sandbox included), and milestone 3 everything, the exempt sandbox included. The steps meet one
// condition at a time, so a milestone reached too early shows up.
TEST_F(ProgressPlayerTest, TheMilestonesComeInTheirOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    OpenStore();
    AddEpisode("a", 6);
    AddLevelSet("s1", "Sandbox One");
    AddLevelSet(LevelProgress::kExemptLevelSetId, "Extra Sandbox");
    for (const char* level : {"a0", "a1", "a2", "a3", "a5"})
        ProgressStore::MarkLevelCompleted(S(level));
    EXPECT_TRUE(LevelProgress::AreAllRegularLevelsCompleted()) << "bonus level 4 not played";
    EXPECT_FALSE(LevelProgress::IsMainContentCompleted());
    ExpectMilestones(true, false, false);
    ProgressStore::MarkLevelCompleted(S("a4"));
    EXPECT_FALSE(LevelProgress::IsMainContentCompleted()) << "no collectibles in the sandbox yet";
    // A sandbox's count is stored under the set's name, not its id: "Sandbox One" and not "s1".
    SetCollectibles("Sandbox One", 1);
    EXPECT_TRUE(LevelProgress::IsMainContentCompleted());
    EXPECT_FALSE(LevelProgress::IsEverythingCompleted()) << "the exempt set still holds 0";
    ExpectMilestones(true, true, false);
    SetCollectibles("Extra Sandbox", 2);
    EXPECT_TRUE(LevelProgress::IsEverythingCompleted());
    ExpectMilestones(true, true, true);
}

TEST_F(ProgressPlayerTest, TheLevelNameCopyIsTheEpisodesNamesInOrderAndTheCallersOwn)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    AddEpisode("a", 3);
    AddEpisode("b", 2);
    Ref<LevelProgress::Names> names = Game::CollectionCopyBuilder::Build(1);
    ASSERT_EQ(names->get_Count(), 2);
    EXPECT_EQ(names->get_Item(0)->ToUtf8(), "b0");
    EXPECT_EQ(names->get_Item(1)->ToUtf8(), "b1");
    names->Clear();
    EXPECT_EQ(Game::CollectionCopyBuilder::Build(1)->get_Count(), 2) << "a change to one copy leaves the catalogue alone";
    // Two episodes make 1 the last index, so 2 is the first that raises.
    EXPECT_MANAGED_THROW(Game::CollectionCopyBuilder::Build(2), managed::ArgumentOutOfRangeException);
}

// The lock compares a level's index among the regular levels with the episode progress. Bonus
// levels are left out of that index: level 6 has one bonus level before it, so it becomes 5, and
// level 3 stays 3.
TEST_F(ProgressPlayerTest, InTheProgressionModeTheEpisodeProgressLocksRegularLevels)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    OpenStore();
    AddEpisode("a", 12);
    EXPECT_FALSE(LevelProgress::IsLevelLocked(0, 10)) << "outside the progression mode";
    Game::GameConfig::get_Instance()->Data->FlagC = true;
    // An invalid episode is answered with false here, where GetEpisode raises.
    EXPECT_FALSE(LevelProgress::IsLevelLocked(-1, 10));
    EXPECT_FALSE(LevelProgress::IsLevelLocked(0, 9)) << "a bonus level";
    EXPECT_FALSE(LevelProgress::IsLevelLocked(0, 3)) << "regular index 3 under progress 6";
    // Index 5 is locked although the progress is 6, so an index just below the progress number is
    // not yet open.
    EXPECT_TRUE(LevelProgress::IsLevelLocked(0, 6)) << "regular index 5";
    // Written straight under the level's rating key, so the progress is seen to follow from stored
    // ratings. This one rating takes it from 6 to 7.
    ProgressStore::SetInt(S("a5_rating"), 3, kLocal);
    EXPECT_FALSE(LevelProgress::IsLevelLocked(0, 5)) << "regular index 4 rated 3 raises the progress";
    EXPECT_EQ(ProgressStore::GetEpisodeProgress(0), 7);
}

TEST_F(ProgressPlayerTest, StartUpLoadsWritesTheDefaultsOnceUpgradesAndBacksUpOnLeavingStateFour)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    AddEpisode("a", 3);
    // The conversion finds objectives by walking the catalogue, so the extra level has to be
    // listed for its saved objective to be reached.
    m_Data->extraLevels->Add(managed::New<Game::LevelInfo>(S("extra")));

    // An older game's save: version 4 with bool objectives, one level already converted.
    OpenStore();
    // Marks the save as one from an earlier run. Without it start-up would write the first-run
    // defaults, and the check on episode_1 below would fail.
    ProgressStore::Store->SetBool(S("firstrun_done"), true);
    ProgressStore::Store->SetInt(S("data_version"), 4);
    // The values cover the conversion's cases: an int that must survive, a true that becomes an
    // achieved objective, a false that stays a bool, and objective 0, which is not converted.
    ProgressStore::Store->SetInt(ProgressStore::ObjectiveKey(S("a0"), 1), 2);
    ProgressStore::Store->SetBool(ProgressStore::ObjectiveKey(S("a1"), 1), true);
    ProgressStore::Store->SetBool(ProgressStore::ObjectiveKey(S("a2"), 2), false);
    ProgressStore::Store->SetBool(ProgressStore::ObjectiveKey(S("a1"), 0), true);
    ProgressStore::Store->SetBool(ProgressStore::ObjectiveKey(S("extra"), 2), true);
    ASSERT_TRUE(ProgressStore::Store->Save());
    // Dropping the open store after the save leaves the file as the source of what the component
    // loads.
    ProgressStore::Store = nullptr;

    StartProgressStore();
    ASSERT_TRUE(ProgressStore::Instance);
    EXPECT_TRUE(ProgressStore::IsReady());
    EXPECT_EQ(Version(), 5);
    EXPECT_TRUE(ProgressStore::IsObjectiveDistinguished(S("a0"), 1)) << "an int already there is left as it is";
    EXPECT_TRUE(ProgressStore::IsObjectiveAchieved(S("a1"), 1)) << "later levels are still converted";
    EXPECT_TRUE(ProgressStore::IsObjectiveAchieved(S("extra"), 2));
    // The fallback is the opposite of the expected value, here and in the next check, so a lost
    // key would fail instead of passing by default.
    EXPECT_FALSE(ProgressStore::Store->GetBool(ProgressStore::ObjectiveKey(S("a2"), 2), true)) << "false stays";
    EXPECT_TRUE(ProgressStore::Store->GetBool(ProgressStore::ObjectiveKey(S("a1"), 0), false)) << "objective 0 stays";
    EXPECT_FALSE(ProgressStore::IsLevelSetAvailable(S("episode_1"))) << "not a first run";

    // Puts the current data on disk before the state change, so that the listener has a file to
    // copy.
    ASSERT_TRUE(ProgressStore::SaveNow());
    // The second argument is the state being left, here 4.
    Game::TypedEventHub<Game::GameStateChange>::Send(Game::GameStateChange(5, 4));
    EXPECT_TRUE(managed::File::Exists(S(SaveFile() + ".copy"))) << "the listener backs the file up";
    // Quits inside the test so that the log can still be checked. The destructor calls it again.
    QuitApplication();
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u) << "the component saves on quitting without an exception";
}

// Stored versions 0 to 4 end at 5 with their objectives converted. The current version 5, the
// higher 7 and the negative 2 keep both their number and their bool objectives.
TEST_F(ProgressPlayerTest, EachOlderVersionIsUpgradedAndOthersAreLeftAlone)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    AddEpisode("a", 2);
    OpenStore();
    struct Case
    {
        int32_t stored;  // 0: no version key
        int32_t expected;
        // Whether the upgrade runs, and with it the change of bool objectives to ints.
        bool converts;
    };
    for (Case c : {Case{0, 5, true}, Case{1, 5, true}, Case{2, 5, true}, Case{3, 5, true}, Case{4, 5, true},
                   Case{5, 5, false}, Case{7, 7, false}, Case{-2, -2, false}})
    {
        ProgressStore::DeleteAll();
        // The settings_reset key lives in the shared settings store, which
        // ProgressStore::DeleteAll is not relied on to empty. Left over from version 2, it would
        // fail the case for version 3.
        Game::SaveFileStoreHost::sharedStore->DeleteAll();
        ProgressStore::SetBool(S("firstrun_done"), true, kLocal);
        if (c.stored != 0)
            ProgressStore::SetInt(S("data_version"), c.stored, kLocal);
        ProgressStore::Store->SetBool(ProgressStore::ObjectiveKey(S("a1"), 2), true);
        ProgressStore::SetUpData();
        EXPECT_EQ(Version(), c.expected) << c.stored;
        // The settings are reset for stored versions 0, 1 and 2. Versions 3 and 4 are upgraded
        // without it.
        EXPECT_EQ(Game::SaveFileStoreHost::sharedStore->HasKey(S("settings_reset")), c.converts && c.stored <= 2)
            << c.stored;
        // An objective is read as an int, so a bool left unconverted under its key raises instead
        // of reading as not achieved.
        if (c.converts)
            EXPECT_TRUE(ProgressStore::IsObjectiveAchieved(S("a1"), 2)) << c.stored;
        else
            EXPECT_MANAGED_THROW(ProgressStore::IsObjectiveAchieved(S("a1"), 2), managed::InvalidCastException) << c.stored;
    }
}

TEST_F(ProgressPlayerTest, AFirstRunGetsTheDefaultsAndVersionOneDataIsMoved)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    Game::GameConfig::get_Instance()->Data->StringB = S("1.2.3");
    OpenStore();
    ProgressStore::SetUpData();
    EXPECT_EQ(Version(), 5);
    EXPECT_TRUE(ProgressStore::IsLevelSetAvailable(S("episode_1")));
    EXPECT_TRUE(ProgressStore::IsLevelSetOpen(S("sandbox_1")));
    EXPECT_EQ(ProgressStore::GetConfigCopy()->ToUtf8(), "1.2.3");
    // Changes a default by hand, so that a second set-up writing the defaults again would be
    // noticed.
    ProgressStore::SetLevelSetAvailable(S("episode_1"), false);
    ProgressStore::SetUpData();
    EXPECT_FALSE(ProgressStore::IsLevelSetAvailable(S("episode_1"))) << "the defaults are written once";

    ProgressStore::DeleteAll();
    // With the first-run mark but no version key, the emptied store passes for the oldest kind of
    // save and takes the whole upgrade path.
    ProgressStore::SetBool(S("firstrun_done"), true, kLocal);
    // This is stored as setopen_3, which the upgrade moves to episodeopen_3. Likewise the notice
    // for oldepisode_2 moves to episode_2, while the oldnotice_2 key is removed.
    ProgressStore::SetLevelSetOpen(S("3"), true);
    ProgressStore::SetNotice(S("oldepisode_2"), 1);
    ProgressStore::Store->SetInt(S("oldnotice_2"), 1);
    ProgressStore::SetUpData();
    EXPECT_FALSE(ProgressStore::HasKey(S("setopen_3"), kLocal, nullptr));
    EXPECT_TRUE(ProgressStore::Store->GetBool(S("episodeopen_3"), false));
    EXPECT_EQ(ProgressStore::GetNotice(S("episode_2")), 1);
    EXPECT_FALSE(ProgressStore::HasKey(S("oldnotice_2"), kLocal, nullptr));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Game::SaveFileStoreHost::sharedStore->GetInt(S("settings_reset"), -1), 0);
    EXPECT_FALSE(Game::SaveFileStoreHost::sharedStore->IsDirty()) << "saved at once";
}

TEST_F(ProgressPlayerTest, AConversionThatCannotFinishKeepsVersionFourForTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    AddEpisode("a", 2);
    // A null list makes the conversion fail on its way through the catalogue. The failure is
    // logged and does not reach the caller, and the version stays at 4 so that the next start
    // tries again.
    m_Data->extraLevels = nullptr;
    OpenStore();
    ProgressStore::SetBool(S("firstrun_done"), true, kLocal);
    ProgressStore::SetInt(S("data_version"), 4, kLocal);
    ProgressStore::SetUpData();
    EXPECT_EQ(Version(), 4);
    EXPECT_TRUE(m_Log.Contains("not converted"));
}

TEST_F(ProgressPlayerTest, TheRegistryFindsPartPrefabsAndValuesByKind)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    // MakeCatalog leaves this list unset, so the test makes its own.
    m_Data->partPrefabs = managed::New<Game::GameDataRegistry::Prefabs>();
    for (int32_t kind : {7, 10, 0, 7})
    {
        Ref<ZelvoEngine::GameObject> prefab = ZelvoEngine::GameObject::Create(S("Part " + std::to_string(kind)));
        prefab->AddComponent<Game::PartBase>()->kind = kind;
        m_Data->partPrefabs->Add(prefab);
    }
    // An object without a PartBase stands first in the list, so the lookup has to pass over it to
    // find anything.
    m_Data->partPrefabs->Insert(0, ZelvoEngine::GameObject::Create(S("not a part")));
    ASSERT_EQ(m_Data->GetPartPrefab(7)->get_name()->ToUtf8(), "Part 7") << "the first of its kind";
    EXPECT_FALSE(m_Data->GetPartPrefab(4)) << "no part of that kind";
    // Names resolve to kinds through the prefabs in the list, and 0 is the answer for a name that
    // matches none.
    EXPECT_EQ(m_Data->PartKindFromName(S("Core")), 10);
    EXPECT_EQ(m_Data->PartKindFromName(S("core")), 0) << "case-sensitive";
    EXPECT_EQ(m_Data->PartKindFromName(S("Propeller")), 0) << "a kind that no prefab has";

    m_Data->BuildPartValues();
    // Two of the lines yield values: SmallWheel as kind 7 and Core as kind 10. None is kind 0,
    // core differs in case, and Rope has no prefab, so those three come out as 0 and are dropped,
    // and the header adds nothing.
    m_Data->ReadPartValues(S("header\r\nSmallWheel 1.5 2\r\nCore 3 4\r\nNone 9 9\r\ncore 5 5\r\nRope 1 1\r\n"));
    ASSERT_TRUE(m_Data->GetPartValues(7));
    EXPECT_FLOAT_EQ(m_Data->GetPartValues(7)->valueA, 1.5f);
    EXPECT_FLOAT_EQ(m_Data->GetPartValues(10)->valueB, 4.0f);
    EXPECT_FALSE(m_Data->GetPartValues(0)) << "kind 0 never gets values";
    EXPECT_EQ(m_Data->partValues->get_Count(), 2);

    // Building without a table must also discard the values read before, or kind 7 would still be
    // found.
    m_Data->partValueTable = nullptr;
    m_Data->BuildPartValues();
    EXPECT_FALSE(m_Data->GetPartValues(7));

    m_Data->extraLevels->Add(managed::New<Game::LevelInfo>(S("Bonus")));
    EXPECT_TRUE(m_Data->FindExtraLevel(S("Bonus")));
    EXPECT_FALSE(m_Data->FindExtraLevel(S("bonus")));
}

TEST_F(ProgressPlayerTest, AnExportedContraptionIsAPlainDocumentUnderTheDataFolderPlainOrNumbered)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    Ref<Game::ContraptionDataset> dataset = managed::New<Game::ContraptionDataset>();
    // The arguments are x, y, part type, rotation and flipped, as the checks below read them back.
    // The negative y makes sure the sign survives the document.
    dataset->AddUnit(2, -1, 16, 3, true);
    dataset->AddUnit(0, 0, 10, 0, false);
    Game::DocumentStore::ExportContraption(S("1-4"), dataset, false, 0);
    // The numbered form goes to the Slots folder and counts from one in the file name, so slot 2
    // becomes 1-4_slot3.xml. The plain form ignores the number and ends in a bare underscore.
    Game::DocumentStore::ExportContraption(S("1-4"), dataset, true, 2);
    const std::string data = ZelvoEngine::Application::get_dataPath()->ToUtf8();
    for (const std::string& path : {data + "/ExportedContraptions/1-4_.xml", data + "/ExportedContraptions/Slots/1-4_slot3.xml"})
    {
        ASSERT_TRUE(managed::File::Exists(S(path))) << path;
        Ref<managed::Array<uint8_t>> bytes = managed::File::ReadAllBytes(S(path));
        // The length is passed explicitly because the byte array carries no terminating zero.
        const std::string text(reinterpret_cast<const char*>(bytes->Data()), static_cast<size_t>(bytes->GetLength()));
        Ref<Game::ContraptionDataset> read = Game::DocumentStore::ReadContraptionDocument(text);
        // Fatal, because the first unit is fetched next. Its values also show that the units keep
        // the order in which they were added.
        ASSERT_EQ(read->GetUnits()->get_Count(), 2) << path;
        auto unit = read->GetUnits()->get_Item(0);
        EXPECT_EQ(unit->x, 2);
        EXPECT_EQ(unit->y, -1);
        EXPECT_EQ(unit->partType, 16);
        EXPECT_EQ(unit->rot, 3);
        EXPECT_TRUE(unit->flipped);
    }
}
