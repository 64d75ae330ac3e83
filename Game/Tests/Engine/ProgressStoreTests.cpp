// The progress store: the access flags and the cloud path, saving, the records' rules, the
// first-run defaults and the upgrade of older data, the totals and the age test.
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"
#include "Platform/Managed/IO/File.h"
#include "TestSupport/ManagedExceptions.h"

// The two lists are plain native containers. A recorded read keeps its success and failure
// callbacks, so a test decides when, and with what text, the cloud answers.
MANAGED_REGISTER(gametest::RecordingCloudService, "GameTests", "", "RecordingCloudService")
{
    builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(reads);
    MANAGED_NATIVE_FIELD(writes);
}

namespace progressstoretests
{
using Game::ProgressStore;
using managed::Ref;
using managed::String;

constexpr int32_t kLocal = ProgressStore::LocalStore;
constexpr int32_t kCloud = ProgressStore::CloudSave;

// Puts the static state that the progress store works on in place for one test: a store file in a
// temporary folder, a recording cloud service, a catalog and the instance itself. The tests then
// mostly call the static methods, which reach all of this through ProgressStore::Store,
// ProgressStore::Instance and CloudSaveBridge::service.
class ProgressStoreTest : public ::testing::Test, public gametest::CatalogBuilder
{
protected:
    ProgressStoreTest()
    {
        StartRenderingTestEngine();
        ProgressStore::OpenStore(S(m_Folder.File("progress.dat")));
        Game::SaveFileStoreHost::sharedStore =
            managed::New<Game::SaveFileStore>(S(m_Folder.File("settings.xml")), false, String::Empty());
        m_Cloud = managed::New<gametest::RecordingCloudService>();
        Game::CloudSaveBridge::service = m_Cloud;
        MakeCatalog();
        // The catalog is made first, because the instance takes its game data from m_Data here.
        // Levels that a test adds later go into this same catalog.
        m_Store = managed::New<ProgressStore>();
        m_Store->gameData = m_Data;
        ProgressStore::Instance = m_Store;
    }
    // The statics outlive the fixture, so each is reset here or the next test would start with
    // this one's state. SaveEnabled needs it too, since a failed save leaves it false. This body
    // runs before the members are destroyed, so the stores are let go while their folder still
    // exists.
    ~ProgressStoreTest() override
    {
        ProgressStore::Store = nullptr;
        ProgressStore::Instance = nullptr;
        ProgressStore::SaveEnabled = true;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::CloudSaveBridge::service = nullptr;
    }
    // A result callback that records every value it is given.
    template <class T>
    Ref<managed::Delegate<void(T)>> Recorder(std::vector<T>& into)
    {
        // The vector is captured by reference, so it must outlive any recorded read that is still
        // to be answered.
        return managed::Delegate<void(T)>::FromCallable(&into, [&into](T value) { into.push_back(value); });
    }
    // A null string becomes visible text, so a comparison fails with a readable message instead of
    // dereferencing null.
    static std::string Utf8(const Ref<String>& text) { return text ? text->ToUtf8() : std::string("<null>"); }

    // Declared first, so it is destroyed after the other members here.
    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
    Ref<gametest::RecordingCloudService> m_Cloud;
    Ref<ProgressStore> m_Store;
};

TEST_F(ProgressStoreTest, TheFlagsChooseTheLocalStoreTheCloudOrNothing)
{
    ProgressStore::SetInt(S("coins"), 0, 0);
    EXPECT_FALSE(ProgressStore::HasKey(S("coins"), kLocal, nullptr)) << "flags 0 change nothing";
    EXPECT_TRUE(m_Cloud->writes.empty());

    // One call writes both places. The cloud holds text only, so the number 42 arrives there as
    // "42".
    ProgressStore::SetInt(S("coins"), 42, kLocal | kCloud);
    EXPECT_EQ(ProgressStore::GetInt(S("coins"), 0, kLocal, nullptr), 42);
    ASSERT_EQ(m_Cloud->writes.size(), 1u);
    EXPECT_EQ(m_Cloud->writes[0], std::make_pair(std::string("coins"), std::string("42")));

    // Flags 3 read the local store alone and answer at once.
    std::vector<int32_t> ints;
    EXPECT_EQ(ProgressStore::GetInt(S("coins"), 0, kLocal | kCloud, Recorder(ints)), 42);
    EXPECT_EQ(ints, std::vector<int32_t>{42});
    EXPECT_TRUE(m_Cloud->reads.empty());

    // Flags 2: nothing at once, the cloud's value later; without a callback no request at all.
    ints.clear();
    // With the cloud flag alone the number getters return 0 at once, not the caller's 7 or 2.5.
    // GetString differs: it returns the caller's default straight away.
    EXPECT_EQ(ProgressStore::GetInt(S("coins"), 7, kCloud, nullptr), 0);
    EXPECT_TRUE(m_Cloud->reads.empty());
    EXPECT_EQ(ProgressStore::GetInt(S("coins"), 7, kCloud, Recorder(ints)), 0);
    EXPECT_EQ(ProgressStore::GetFloat(S("speed"), 2.5f, kCloud, managed::Delegate<void(float)>::FromCallable(this, [](float) {})), 0.0f);
    std::vector<Ref<String>> texts;
    EXPECT_EQ(Utf8(ProgressStore::GetString(S("name"), S("fallback"), kCloud, Recorder(texts))), "fallback");
    // Only the three calls with a callback made a request, in call order: 0 is the int, 1 the
    // float and 2 the string.
    ASSERT_EQ(m_Cloud->reads.size(), 3u);
    EXPECT_TRUE(ints.empty());
    m_Cloud->reads[0].onSuccess->Invoke(S("99"));
    EXPECT_EQ(ints, std::vector<int32_t>{99});
    // A failed read still calls the result callback, with the default passed to GetString, so a
    // caller gets an answer either way.
    m_Cloud->reads[2].onFailure->Invoke();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Utf8(texts[0]), "fallback");
}

TEST_F(ProgressStoreTest, CloudTextsThatDoNotParseGiveTheCallersDefault)
{
    std::vector<int32_t> ints;
    std::vector<bool> bools;
    // Each default is chosen to tell parsing from falling back: "FALSE" is read against true and
    // "True" against false, so neither result can come from the default.
    ProgressStore::GetInt(S("a"), 5, kCloud, Recorder(ints));
    ProgressStore::GetInt(S("b"), 5, kCloud, Recorder(ints));
    ProgressStore::GetBool(S("c"), true, kCloud, Recorder(bools));
    ProgressStore::GetBool(S("d"), false, kCloud, Recorder(bools));
    ProgressStore::GetBool(S("e"), true, kCloud, Recorder(bools));
    ASSERT_EQ(m_Cloud->reads.size(), 5u);
    m_Cloud->reads[0].onSuccess->Invoke(S("twelve"));
    m_Cloud->reads[1].onFailure->Invoke();
    // Case and surrounding spaces don't matter to the bool parser.
    m_Cloud->reads[2].onSuccess->Invoke(S("  FALSE "));
    m_Cloud->reads[3].onSuccess->Invoke(S("True"));
    m_Cloud->reads[4].onSuccess->Invoke(S("maybe"));
    // The first 5 comes from text that isn't a number, the second from a failed read. Both paths
    // end in the caller's default.
    EXPECT_EQ(ints, (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(bools, (std::vector<bool>{false, true, true}));
}

TEST_F(ProgressStoreTest, ADeletedKeyIsGoneLocallyAndHoldsTheMissingMarkerInTheCloud)
{
    ProgressStore::SetString(S("nick"), S("ann"), kLocal | kCloud);
    ProgressStore::DeleteKey(S("nick"), kLocal | kCloud);
    EXPECT_FALSE(ProgressStore::HasKey(S("nick"), kLocal, nullptr));
    // Deleting doesn't remove the cloud entry but overwrites it with the marker text, which HasKey
    // later recognises as absence.
    const std::string marker = m_Cloud->Stored("nick");
    EXPECT_EQ(marker, Utf8(ProgressStore::MissingMarker()));

    std::vector<bool> has;
    std::vector<Ref<String>> texts;
    EXPECT_FALSE(ProgressStore::HasKey(S("nick"), kCloud, Recorder(has)));
    ProgressStore::GetString(S("nick"), S("none"), kCloud, Recorder(texts));
    ASSERT_EQ(m_Cloud->reads.size(), 2u);
    m_Cloud->reads[0].onSuccess->Invoke(S(marker));
    m_Cloud->reads[1].onSuccess->Invoke(S(marker));
    EXPECT_EQ(has, std::vector<bool>{false});
    // GetString hands the marker itself to the callback, not the default "none", so a caller that
    // reads cloud text has to compare with MissingMarker.
    EXPECT_EQ(Utf8(texts.at(0)), marker);

    // Without a service or the online services' storage the read fails at once.
    Game::CloudSaveBridge::service = nullptr;
    // Cleared because the earlier answer was false as well. The single entry afterwards shows that
    // the callback ran before HasKey returned.
    has.clear();
    ProgressStore::HasKey(S("nick"), kCloud, Recorder(has));
    EXPECT_EQ(has, std::vector<bool>{false});
}

TEST_F(ProgressStoreTest, AFailedSaveStopsSavingWhenDirtyUntilAnExplicitSaveSucceeds)
{
    const std::string folder = m_Folder.File("later");
    // A file in the folder's place: the save cannot make the folder.
    ASSERT_TRUE(testsupport::WriteFileText(folder, "in the way"));
    ProgressStore::OpenStore(S(folder + "/progress.dat"));
    ProgressStore::SetInt(S("coins"), 1, kLocal);
    EXPECT_FALSE(ProgressStore::SaveNow()) << "the folder cannot be made";
    EXPECT_FALSE(ProgressStore::SaveEnabled);

    // The obstacle is gone from here on, so a save would now work. Only the false SaveEnabled can
    // still hold SaveIfDirty back.
    managed::File::Delete(S(folder));
    managed::Directory::CreateDirectory(S(folder));
    m_Store->SaveIfDirty();
    EXPECT_FALSE(managed::File::Exists(S(folder + "/progress.dat"))) << "skipped while the last save failed";
    // Only HandlePause(true) saves. It does so even while SaveEnabled is false, and its success
    // sets the flag again.
    m_Store->HandlePause(false);
    EXPECT_FALSE(managed::File::Exists(S(folder + "/progress.dat")));
    m_Store->HandlePause(true);
    EXPECT_TRUE(ProgressStore::SaveEnabled);
    EXPECT_TRUE(managed::File::Exists(S(folder + "/progress.dat")));

    // A new change makes the store dirty again, and this time SaveIfDirty writes it and clears the
    // mark.
    ProgressStore::SetInt(S("coins"), 2, kLocal);
    m_Store->SaveIfDirty();
    EXPECT_FALSE(ProgressStore::Store->IsDirty());
    // Opening the file again drops the values in memory, so the 2 must come from disk. A skipped
    // save would have left 1.
    ProgressStore::OpenStore(S(folder + "/progress.dat"));
    EXPECT_EQ(ProgressStore::GetCoins(), 2) << "the file is enciphered with the configured password and reads back";
}

TEST_F(ProgressStoreTest, RecordsFollowTheirRules)
{
    Ref<String> level = S("1-3");
    // The state is 1 for a plain find and 2 for one marked true. The level's count rises only when
    // the state leaves 0, so raising star from 1 to 2 adds nothing, while moon, going straight to
    // 2, adds one.
    ProgressStore::MarkCollectibleFound(level, S("star"), false);
    ProgressStore::MarkCollectibleFound(level, S("star"), false);
    EXPECT_EQ(ProgressStore::GetCollectibleState(level, S("star")), 1);
    EXPECT_EQ(ProgressStore::GetCollectiblesFound(level), 1);
    ProgressStore::MarkCollectibleFound(level, S("star"), true);
    EXPECT_EQ(ProgressStore::GetCollectibleState(level, S("star")), 2);
    EXPECT_EQ(ProgressStore::GetCollectiblesFound(level), 1) << "counted once";
    ProgressStore::MarkCollectibleFound(level, S("moon"), true);
    EXPECT_EQ(ProgressStore::GetCollectibleState(level, S("moon")), 2);
    EXPECT_EQ(ProgressStore::GetCollectiblesFound(level), 2);

    ProgressStore::SetCoins(30);
    // A price above the balance is refused and takes nothing, while spending the exact balance is
    // allowed.
    EXPECT_FALSE(ProgressStore::TrySpendCoins(31));
    EXPECT_EQ(ProgressStore::GetCoins(), 30);
    EXPECT_TRUE(ProgressStore::TrySpendCoins(30));
    EXPECT_EQ(ProgressStore::GetCoins(), 0);

    ProgressStore::AddItems(S("rocket"), 3);
    // Zero and negative amounts are ignored, so the count stays at 3 and AddItems can't be used to
    // take items away.
    ProgressStore::AddItems(S("rocket"), 0);
    ProgressStore::AddItems(S("rocket"), -4);
    EXPECT_EQ(ProgressStore::GetItemCount(S("rocket")), 3);
    // Use is limited to what is there: asking for 5 of 3 takes 3, and both the used count and the
    // total move by 3, not 5.
    ProgressStore::UseItems(S("rocket"), 5);
    EXPECT_EQ(ProgressStore::GetItemCount(S("rocket")), 0);
    EXPECT_EQ(ProgressStore::GetItemsUsed(), 3);
    EXPECT_EQ(ProgressStore::GetItemTotal(), 0);

    ProgressStore::SetObjectiveState(level, 1, true, true);
    EXPECT_TRUE(ProgressStore::IsObjectiveDistinguished(level, 1));
    // The achieved flag decides first. With it false, the distinguished flag has no effect.
    ProgressStore::SetObjectiveState(level, 1, false, true);
    EXPECT_FALSE(ProgressStore::IsObjectiveAchieved(level, 1)) << "not achieved writes 0 over a 2";
    // 10000 is what an unset best time reads as, so HasBestTime is the way to tell it from a real
    // one.
    EXPECT_FLOAT_EQ(ProgressStore::GetBestTime(level), 10000.0f);
    EXPECT_FALSE(ProgressStore::HasBestTime(level));

    // A part box id and a part kind of the same text share one key of the level.
    ProgressStore::MarkPartBoxOpened(level, S("Wheel"));
    ProgressStore::MarkPartBoxOpened(level, S("Wheel"));
    // Opening the box twice counts once and leaves 1 under the shared key. The two added parts
    // then make 3, and the box still reads as opened.
    EXPECT_EQ(ProgressStore::GetLevelParts(level, S("Wheel")), 1);
    ProgressStore::AddLevelParts(level, S("Wheel"), 2, true);
    EXPECT_EQ(ProgressStore::GetLevelParts(level, S("Wheel")), 3);
    EXPECT_EQ(ProgressStore::GetLevelNewParts(level, S("Wheel")), 2);
    EXPECT_TRUE(ProgressStore::IsPartBoxOpened(level, S("Wheel")));

    // With the flag set, the amount goes to both the total and the new count: 4 + 5 = 9 parts, of
    // which 5 are new.
    ProgressStore::AddParts(S("Wheel"), 4, false);
    ProgressStore::AddParts(S("Wheel"), 5, true);
    EXPECT_EQ(ProgressStore::GetParts(S("Wheel")), 9);
    EXPECT_EQ(ProgressStore::GetNewParts(S("Wheel")), 5);
    ProgressStore::SetCoins(INT32_MAX);
    ProgressStore::AddCoins(1);
    EXPECT_EQ(ProgressStore::GetCoins(), INT32_MIN) << "other additions wrap";

    // MarkNoticeNew writes 2 only where no notice is stored yet. Once SetNotice has stored 1,
    // marking again leaves it alone.
    ProgressStore::MarkNoticeNew(S("set"));
    EXPECT_EQ(ProgressStore::GetNotice(S("set")), 2);
    ProgressStore::SetNotice(S("set"), 1);
    ProgressStore::MarkNoticeNew(S("set"));
    EXPECT_EQ(ProgressStore::GetNotice(S("set")), 1);
    // Nothing has set these values in this test, so the getters show their defaults.
    EXPECT_EQ(ProgressStore::GetTimerStart(), -1);
    EXPECT_EQ(ProgressStore::GetLowValue(), 1000000);
    EXPECT_EQ(ProgressStore::GetEpisodeProgress(2), 6);
}

// Two instances of the game on one progress file, each loaded before the other saved: the counts
// come out as the sum of both instances' changes, a plain value as the last saver wrote it.
TEST_F(ProgressStoreTest, TwoInstancesOnOneFileKeepEveryCountChangeOfBoth)
{
    const Ref<String> path = S(m_Folder.File("shared.dat"));
    const Ref<String> level = S("1-1");
    ProgressStore::OpenStore(path);
    ProgressStore::SetConsumable1(10);  // solution tokens
    ProgressStore::SetConsumable3(6);   // a power-up
    ProgressStore::SetCoins(100);
    ProgressStore::AddItems(S("gem"), 5);
    ASSERT_TRUE(ProgressStore::SaveNow());
    // Both stores are loaded from the same saved file before either changes anything. The
    // references keep them alive, and assigning ProgressStore::Store later switches the instance
    // that the static calls act for.
    ProgressStore::OpenStore(path);
    const Ref<Game::SaveFileStore> first = ProgressStore::Store;
    ProgressStore::OpenStore(path);
    const Ref<Game::SaveFileStore> second = ProgressStore::Store;
    const Ref<String> knocks = S("knocks");
    const Ref<String> distance = S("distance");
    // The new value is worked out from what the current store knows, so both instances start from
    // 0 and each writes 1. Going through the counter setter makes the save add the changes up
    // instead of keeping a single 1.
    auto raiseKnocks = [&] { ProgressStore::SetIntCounter(knocks, ProgressStore::GetInt(knocks, 0, kLocal, nullptr) + 1, kLocal); };
    auto addDistance = [&](float metres) {
        ProgressStore::SetFloatCounter(distance, ProgressStore::GetFloat(distance, 0, kLocal, nullptr) + metres, kLocal);
    };

    ProgressStore::Store = first;
    ProgressStore::AddConsumable1(5);
    ProgressStore::AddCoins(20);
    ProgressStore::AddItems(S("gem"), 2);
    ProgressStore::MarkCollectibleFound(level, S("a"), false);
    ProgressStore::AddParts(S("Wheel"), 1, false);
    raiseKnocks();
    addDistance(1.5f);
    ProgressStore::SetHighValue(7);
    ASSERT_TRUE(ProgressStore::SaveNow());

    // This store was loaded before the first one saved, so it doesn't start from that save's
    // values. Its save has to add its own changes to the file: the coins become 100 + 20 - 30 =
    // 90.
    ProgressStore::Store = second;
    ProgressStore::AddConsumable1(3);
    for (int spent = 0; spent < 4; ++spent)
        ProgressStore::SetConsumable3(ProgressStore::GetConsumable3() - 1);
    EXPECT_TRUE(ProgressStore::TrySpendCoins(30));
    ProgressStore::UseItems(S("gem"), 1);
    ProgressStore::MarkCollectibleFound(level, S("b"), false);
    ProgressStore::AddParts(S("Wheel"), 2, true);
    ProgressStore::AddBonusCount(4);
    raiseKnocks();
    addDistance(2.0f);
    ProgressStore::SetHighValue(9);
    ASSERT_TRUE(ProgressStore::SaveNow());

    // The first store goes on from its own earlier save, without having loaded the second's.
    // Changes that it has already saved must not be added again: the knocks end at 3, one for each
    // raise.
    ProgressStore::Store = first;
    ProgressStore::SetConsumable1(ProgressStore::GetConsumable1() - 2);
    raiseKnocks();
    ASSERT_TRUE(ProgressStore::SaveNow());

    // A fresh load, so the checks see the merged file and neither instance's memory.
    ProgressStore::OpenStore(path);
    EXPECT_EQ(ProgressStore::GetConsumable1(), 16) << "10 + 5 + 3 - 2";
    EXPECT_EQ(ProgressStore::GetConsumable3(), 2);
    EXPECT_EQ(ProgressStore::GetCoins(), 90);
    // 5 + 2 - 1. The total over all items follows the same sum, because gem is the only item.
    EXPECT_EQ(ProgressStore::GetItemCount(S("gem")), 6);
    EXPECT_EQ(ProgressStore::GetItemTotal(), 6);
    EXPECT_EQ(ProgressStore::GetItemsUsed(), 1);
    // Each instance found a different collectible and counted one, so the level's count must be 2.
    EXPECT_EQ(ProgressStore::GetCollectiblesFound(level), 2);
    EXPECT_EQ(ProgressStore::GetParts(S("Wheel")), 3);
    EXPECT_EQ(ProgressStore::GetNewParts(S("Wheel")), 2);
    EXPECT_EQ(ProgressStore::GetBonusCount(), 4);
    EXPECT_EQ(ProgressStore::GetInt(knocks, 0, kLocal, nullptr), 3);
    EXPECT_FLOAT_EQ(ProgressStore::GetFloat(distance, 0, kLocal, nullptr), 3.5f);
    // The first store saved last, but it hadn't set this value again since its own save, so its
    // older 7 doesn't replace the 9.
    EXPECT_EQ(ProgressStore::GetHighValue(), 9) << "a plain value: the last saver's";
}

TEST_F(ProgressStoreTest, LeavingStateFourBacksTheSaveFileUp)
{
    ProgressStore::SetInt(S("coins"), 3, kLocal);
    // The backup copies the file on disk, so there must be a saved one first.
    ASSERT_TRUE(ProgressStore::SaveNow());
    const std::string copy = m_Folder.File("progress.dat.copy");
    // The first argument is the new state and the second the one being left. Only the change from
    // 4 to 5 reversed, that is (5, 4), makes the copy.
    ProgressStore::HandleStateChanged(Game::GameStateChange(4, 5));
    EXPECT_FALSE(managed::File::Exists(S(copy))) << "entering state 4";
    ProgressStore::HandleStateChanged(Game::GameStateChange(5, 4));
    EXPECT_TRUE(managed::File::Exists(S(copy)));
}

TEST_F(ProgressStoreTest, TheTotalCountsEveryCollectionInTurn)
{
    EXPECT_EQ(ProgressStore::GetTotalCollectiblesFound(), 0);
    // The names overlap on purpose: a1 belongs to the episode and to the level set, while x is an
    // extra level. The sum is a0 2, a1 3, a1 again 3 and x 4, which makes 12.
    AddEpisode("a", 2);
    AddLevelSet("s", "a1");
    m_Data->extraLevels->Add(managed::New<Game::LevelInfo>(S("x")));
    SetCollectibles("a0", 2);
    SetCollectibles("a1", 3);
    SetCollectibles("x", 4);
    EXPECT_EQ(ProgressStore::GetTotalCollectiblesFound(), 2 + 3 + 3 + 4) << "a name in two collections counts twice";
}

TEST_F(ProgressStoreTest, TheAgeTestCountsThirteenYearsToTheDay)
{
    EXPECT_TRUE(ProgressStore::IsOldEnoughAt(2026, 12, 18)) << "no birth date";
    // A date that can't be read counts like a missing one, and the test passes the player.
    ProgressStore::SetString(S("birth_date"), S("not a date"), kLocal);
    EXPECT_TRUE(ProgressStore::IsOldEnoughAt(2026, 12, 18));
    // The thirteenth birthday itself is old enough: 18 December 2013 plus 13 years is 18 December
    // 2026, and the day before fails.
    ProgressStore::SetBirthDate(2013, 12, 18);
    EXPECT_TRUE(ProgressStore::IsOldEnoughAt(2026, 12, 18));
    EXPECT_FALSE(ProgressStore::IsOldEnoughAt(2026, 12, 17));
    // 2025 has no 29 February, so this birthday needs a rule of its own.
    ProgressStore::SetBirthDate(2012, 2, 29);
    EXPECT_FALSE(ProgressStore::IsOldEnoughAt(2025, 2, 28));
    EXPECT_TRUE(ProgressStore::IsOldEnoughAt(2025, 3, 1)) << "29 February counts from 1 March";
}

}  // namespace progressstoretests
