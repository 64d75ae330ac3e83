// The bundle store's queries and its synchronisation against a scripted asset service in the player:
// shipped copies and remembered downloads, the server's answers, downloads checked before they
// replace a copy, lost answers, the missing-content pop-up and the offline service.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "Game/Framework/BundleStore.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AssetService.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/ScriptedAssetService.h"
#include "Game/Tests/TestBundles.h"
#include "ScriptApi/Platform/Application.h"
#include "TestSupport/WaitFor.h"

namespace bundlesynctests
{
using Game::BundleRecord;
using Game::BundleStore;
using managed::Ref;
using managed::String;

// The managed strings that the store and its records take are built here from plain text, so the
// tests can work with standard strings.
Ref<String> SyncStr(const std::string& text) { return String::FromUtf8(text); }

// A null managed string comes back as "(null)", so a comparison fails with a readable message
// instead of dereferencing null.
std::string SyncUtf8(const Ref<String>& text) { return text ? text->ToUtf8() : "(null)"; }

// Each test gets a running player, a progress store, a scripted asset service and a store with two
// bundles. Most tests first place files and server answers, then start a run with Sync, let it
// finish with Settle and compare the records, the stored keys and the pop-ups.
class BundleSyncPlayerTest : public gametest::GamePlayerTest
{
protected:
    ~BundleSyncPlayerTest() override
    {
        // The store forgets its handlers as it is destroyed, which needs it still the instance.
        StopPlayer();
        // These members are static and outlive the test. A handler, record table or flag left here
        // would be seen by the next test in the same process.
        BundleStore::Records = nullptr;
        BundleStore::BundlesLoaded = nullptr;
        BundleStore::ProgressChanged = nullptr;
        BundleStore::Instance = nullptr;
        BundleStore::AllBundlesLoaded = false;
        BundleStore::Busy = false;
        // The lost-answer test shortens this to two seconds, so the value the other tests run with
        // is put back here.
        BundleStore::AnswerTimeoutSeconds = 60.0f;
        Game::AssetService::Install(nullptr);
        Game::ProgressStore::Store = nullptr;
    }
    void TearDown() override
    {
        // The application quits before the log is counted, so an exception thrown while the player
        // shuts down fails the test too.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }
    // The store with a preload sound bundle and a level bundle that is not preloaded.
    void StartStore(bool withService = true)
    {
        ASSERT_NO_FATAL_FAILURE(PrepareStore(withService));
        WakeStore(false);
    }
    // Split from StartStore so that a test can put bundles in place before the store wakes. The
    // progress store and the service are set up first, because a store of local copies
    // synchronises during its wake.
    void PrepareStore(bool withService)
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({}, "")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        Game::ProgressStore::OpenStore(SyncStr(m_Bundle.File("progress.dat")));
        if (withService)
        {
            // Without this block no service is installed, and the offline test relies on what
            // AssetService::Current then returns.
            m_Service = managed::New<gametest::ScriptedAssetService>();
            Game::AssetService::Install(m_Service);
        }
        // Ship appends the bundle's name with no separator in between, so kStreamingFolder has to
        // end with one for the files to land inside the folder.
        m_Streaming = ZelvoEngine::Application::get_streamingAssetsPath()->ToUtf8() + "/" + BundleStore::kStreamingFolder;
        ::mkdir(ZelvoEngine::Application::get_streamingAssetsPath()->ToUtf8().c_str(), 0755);
        ::mkdir(m_Streaming.c_str(), 0755);
        m_Cache = ZelvoEngine::Application::get_temporaryCachePath()->ToUtf8();
        ::mkdir(m_Cache.c_str(), 0755);
    }
    void WakeStore(bool localCopiesOnly)
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(SyncStr("Store"));
        // The object stays inactive while the component is added, so the store wakes only at
        // SetActive(true). Without this it would wake with an empty bundle list and before
        // LocalCopiesOnly is set.
        host->SetActive(false);
        m_Store = host->AddComponent<BundleStore>();
        // The order matters to the tests: "sounds" at position 0 is asked for first and is a
        // preload bundle, "EpisodeA" at position 1 follows and is not.
        m_Store->Bundles->Add(managed::New<Game::BundleEntry>(SyncStr("sounds"), true));
        m_Store->Bundles->Add(managed::New<Game::BundleEntry>(SyncStr("EpisodeA"), false));
        m_Store->LocalCopiesOnly = localCopiesOnly;
        host->SetActive(true);
        // The handler is added after the wake. It still hears a run made in the wake, because the
        // preload bundle finishes loading some frames later.
        BundleStore::add_BundlesLoaded(BundleStore::ReadyHandler::FromCallable(this, [this] { ++m_ReadyCalls; }));
    }
    // A failed write is reported but does not end the test; the path is returned either way so the
    // call can be nested in other expressions.
    static std::string Write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        EXPECT_TRUE(testsupport::WriteFileBytes(path, bytes.data(), bytes.size())) << path;
        return path;
    }
    std::string Ship(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return Write(m_Streaming + name + ".bundle", bytes);
    }
    // The expected digests come from the store's own function, so they agree with it by
    // construction. The "abc" check in the first test ties that function to a known MD5 value.
    static std::string Md5(const std::string& path) { return SyncUtf8(BundleStore::FileMD5(SyncStr(path))); }
    // The default "(none)" tells a removed key apart from one that is stored with an empty text.
    static std::string Stored(const std::string& key)
    {
        return SyncUtf8(Game::ProgressStore::GetString(SyncStr(key), SyncStr("(none)"), Game::ProgressStore::LocalStore, nullptr));
    }
    static Ref<BundleRecord> Record(const std::string& name) { return BundleStore::Records->get_Item(SyncStr(name)); }
    // The run's first step is taken inside StartCoroutine, so a test can check what the run does
    // before its first wait without running a frame.
    void Sync(bool localOnly) { m_Store->StartCoroutine(m_Store->SyncRoutine(localOnly)); }
    // Frames until no answer is awaited and nothing loads (loads read their files in the background).
    void Settle()
    {
        RunFrames(3);
        // Each poll runs one frame, since the coroutines move on only with frames while the bundle
        // files are read in the background.
        ASSERT_TRUE(testsupport::WaitFor([this] {
            RunFrames(1);
            if (BundleStore::AnyLoading() || BundleStore::Downloading)
                return false;
            // The table is dereferenced here, so a run must have started or the test must have
            // filled Records before Settle is called.
            for (const auto& [name, record] : *BundleStore::Records)
                if (record->State == BundleRecord::kStateChecking || record->State == BundleRecord::kStateDownloadNeeded)
                    return false;
            return true;
        })) << "the store did not settle";
        // These frames let the run act on the last change of state, such as raising the ready
        // event or showing the pop-up, before the test looks.
        RunFrames(3);
    }
    // Objects in the scene are counted rather than a flag read, so a pop-up shown twice gives 2
    // and a closed one gives 0.
    int Popups(bool retry) const
    {
        return CountObjectsNamed(retry ? BundleStore::kPopupWithRetry : BundleStore::kPopupWithoutRetry);
    }

    Ref<BundleStore> m_Store;
    // Stays null when the store is started without a service.
    Ref<gametest::ScriptedAssetService> m_Service;
    std::string m_Streaming;
    // Downloads written here are accepted by the store, unlike those in m_Outside.
    std::string m_Cache;
    // A folder that belongs neither to the game's data nor to its cache, for files the store has
    // to refuse because of where they lie.
    testsupport::TempDirectory m_Outside;
    int m_ReadyCalls = 0;
};
}  // namespace bundlesynctests

using namespace bundlesynctests;

TEST_F(BundleSyncPlayerTest, QueriesLoadsAndTheSceneChangeUnload)
{
    ASSERT_NO_FATAL_FAILURE(StartStore());
    // The table is filled by hand here, which lets the queries be tested on chosen states without
    // a synchronisation run.
    BundleStore::Records = managed::New<BundleStore::RecordTable>();
    EXPECT_FALSE(BundleStore::IsPendingDownload(SyncStr("sounds"))) << "no record";
    // The false marks the record as not preloaded, although the configured entry of the same name
    // is. CheckAllLoaded below therefore finds nothing to wait for.
    Ref<BundleRecord> record = managed::New<BundleRecord>(SyncStr("sounds"), SyncStr("bundle"), false, SyncStr(""));
    BundleStore::Records->Add(SyncStr("sounds"), record);
    for (int32_t state = 0; state <= 6; ++state)
    {
        record->State = state;
        EXPECT_EQ(BundleStore::IsPendingDownload(SyncStr("sounds")), state == 2) << "state " << state;
    }
    EXPECT_EQ(SyncUtf8(record->GetFileName()), "sounds.bundle");
    record->State = BundleRecord::kStateUnavailable;

    // Kinds name the configured bundles by position; 0, 6 and others the first one.
    for (const char* name : {"B2", "B3", "B4", "B5"})
        m_Store->Bundles->Add(managed::New<Game::BundleEntry>(SyncStr(name), false));
    // With the four added names the list is sounds, EpisodeA, B2, B3, B4, B5. Kind 1 thus means
    // position 2, kind 2 position 3 and kind 3 position 1, while kinds 4 and 5 match their
    // positions. The kind is not an index, and reordering the list changes what it names.
    const std::pair<int32_t, const char*> kinds[] = {{0, "sounds"}, {1, "B2"}, {2, "B3"}, {3, "EpisodeA"},
                                                     {4, "B4"}, {5, "B5"}, {6, "sounds"}, {-1, "sounds"}};
    for (const auto& [kind, name] : kinds)
        EXPECT_EQ(SyncUtf8(BundleStore::BundleNameForKind(kind)), name) << "kind " << kind;

    // No preload record and nothing loaded: complete at once.
    BundleStore::CheckAllLoaded();
    EXPECT_EQ(m_ReadyCalls, 1);
    EXPECT_TRUE(BundleStore::AllBundlesLoaded);

    // A load's completion runs once it is loaded; a load of a loaded bundle does nothing at all.
    record->LocalPath = SyncStr(Write(m_Bundle.File("sounds.bundle"), gametest::SoundPrefabBundle("sounds", "Whoosh")));
    int completions = 0;
    const Ref<BundleStore::ReadyHandler> completion = BundleStore::ReadyHandler::FromCallable(&completions, [&completions] { ++completions; });
    // The load is only started here; AnyLoading is true straight after the call and the completion
    // follows in a later frame.
    BundleStore::LoadBundle(SyncStr("sounds"), completion);
    EXPECT_TRUE(BundleStore::AnyLoading());
    Settle();
    ASSERT_TRUE(BundleStore::IsLoaded(SyncStr("sounds")));
    EXPECT_EQ(completions, 1);
    // The completion is not called for a bundle that is already loaded. A caller that waits for it
    // has to ask IsLoaded first, or it would wait for ever.
    BundleStore::LoadBundle(SyncStr("sounds"), completion);
    RunFrames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(BundleStore::HasLocalCopy(SyncStr("sounds")));
    EXPECT_FALSE(BundleStore::HasLocalCopy(SyncStr("unknown")));

    // The menu and the episode selection unload the level bundles only.
    Ref<BundleRecord> level = managed::New<BundleRecord>(SyncStr("EpisodeA"), SyncStr("bundle"), false,
        SyncStr(Write(m_Bundle.File("EpisodeA.bundle"), gametest::TextAssetBundle("EpisodeA", "story", "once"))));
    BundleStore::Records->Add(SyncStr("EpisodeA"), level);
    BundleStore::LoadBundle(SyncStr("EpisodeA"), nullptr);
    Settle();
    ASSERT_TRUE(BundleStore::IsLoaded(SyncStr("EpisodeA")));
    m_Store->OnSceneLoading(SyncStr("Gameplay"));
    EXPECT_TRUE(BundleStore::IsLoaded(SyncStr("EpisodeA")));
    m_Store->OnSceneLoading(SyncStr(BundleStore::kEpisodeSceneName));
    EXPECT_FALSE(BundleStore::IsLoaded(SyncStr("EpisodeA")));
    EXPECT_TRUE(BundleStore::IsLoaded(SyncStr("sounds")));

    // The digest texts: 32 lower-case hexadecimal digits, "" for nothing.
    EXPECT_EQ(Md5(m_Bundle.File("missing")), "");
    const std::vector<uint8_t> abc = {'a', 'b', 'c'};
    Ref<managed::ByteArray> bytes = managed::ByteArray::New(3);
    std::copy(abc.begin(), abc.end(), static_cast<uint8_t*>(bytes->GetData()));
    // This is the well-known MD5 of "abc". The same value is expected from the bytes and from a
    // file with these bytes, so both ways of hashing are checked against a fixed result.
    EXPECT_EQ(SyncUtf8(BundleStore::BytesMD5(bytes)), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5(Write(m_Bundle.File("abc"), abc)), "900150983cd24fb0d6963f7d28e17f72");
    // Empty input gives an empty text here and not the MD5 of zero bytes, just as a missing file
    // does.
    EXPECT_EQ(SyncUtf8(BundleStore::BytesMD5(managed::ByteArray::New(0))), "");

    // A second store removes itself; the store's end unloads every bundle and forgets the records.
    Ref<ZelvoEngine::GameObject> second = ZelvoEngine::GameObject::Create(SyncStr("Second"));
    // The second store wakes on an active object while Instance is already set. The frame that
    // follows gives its removal time to take effect.
    second->AddComponent<BundleStore>();
    RunFrames(1);
    EXPECT_EQ(BundleStore::Instance.Get(), m_Store.Get());
    EXPECT_FALSE(second->GetComponent<BundleStore>());
    // A reference of its own is kept, because the record drops its bundle at the store's end. A
    // reference to a destroyed engine object tests as false, which shows the bundle was really
    // unloaded.
    Ref<ZelvoEngine::AssetBundle> loaded = record->Bundle;
    ZelvoEngine::Object::DestroyImmediate(m_Store->get_gameObject().Get());
    EXPECT_FALSE(BundleStore::Records);
    EXPECT_FALSE(BundleStore::AllBundlesLoaded);
    EXPECT_FALSE(record->HasBundle());
    EXPECT_FALSE(loaded) << "unloaded with its assets";
}

TEST_F(BundleSyncPlayerTest, ADeletedDownloadFallsBackToTheShippedCopyAndItsPathKeyIsRemoved)
{
    ASSERT_NO_FATAL_FAILURE(StartStore());
    const std::string shipped = Ship("sounds", gametest::SoundPrefabBundle("sounds", "Whoosh"));
    // The remembered path lies in the data folder but no file is there, so it is the missing file
    // and not the place that makes the store drop the key.
    Game::ProgressStore::SetString(SyncStr("sounds_bundlePath"), SyncStr(PersistentFolder() + "/gone.bundle"), Game::ProgressStore::LocalStore);
    m_Service->serverHashes["sounds.bundle"] = Md5(shipped);
    m_Service->serverHashes["EpisodeA.bundle"] = "00000000000000000000000000000000";
    // The failure takes precedence over the hash set for this file, so the run has no digest to
    // compare and keeps the shipped copy.
    m_Service->infoFailures.insert("EpisodeA.bundle");
    Ship("EpisodeA", gametest::TextAssetBundle("EpisodeA", "story", "once"));

    Sync(false);
    // Checked before a frame has run: the remembered paths are settled in the run's first step,
    // before the server answers.
    EXPECT_EQ(Stored("sounds_bundlePath"), "(none)") << "the key of the missing file is removed";
    EXPECT_EQ(SyncUtf8(Record("sounds")->LocalPath), shipped);
    Settle();
    EXPECT_EQ(m_Service->fetchedNames, (std::vector<std::string>{"sounds.bundle", "EpisodeA.bundle"}));
    EXPECT_TRUE(m_Service->loadedNames.empty()) << "the server's copy is the shipped one";
    EXPECT_TRUE(BundleStore::IsLoaded(SyncStr("sounds")));
    EXPECT_FALSE(BundleStore::IsLoaded(SyncStr("EpisodeA"))) << "not preloaded";
    EXPECT_EQ(Record("EpisodeA")->State, BundleRecord::kStateReady) << "a failed description keeps the local copy";
    EXPECT_FALSE(BundleStore::Busy);
    EXPECT_TRUE(BundleStore::AllBundlesLoaded);
    EXPECT_EQ(m_ReadyCalls, 1);
    EXPECT_EQ(Popups(true) + Popups(false), 0);
}

TEST_F(BundleSyncPlayerTest, WithEveryPreloadBundleShippedALocalRunClearsBusyAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartStore());
    Ship("sounds", gametest::SoundPrefabBundle("sounds", "Whoosh"));
    Ship("EpisodeA", gametest::TextAssetBundle("EpisodeA", "story", "once"));
    ASSERT_TRUE(BundleStore::Busy) << "busy from the wake";
    // Busy and AllBundlesLoaded are separate signals. A local run awaits no answer, so Busy falls
    // before Sync returns, but the bundles are still being read. Code that needs their assets has
    // to wait for AllBundlesLoaded or the ready event.
    Sync(true);
    EXPECT_FALSE(BundleStore::Busy) << "cleared in the run's first step";
    EXPECT_FALSE(BundleStore::AllBundlesLoaded) << "that follows the preload load";
    Settle();
    EXPECT_TRUE(BundleStore::AllBundlesLoaded);
    EXPECT_TRUE(m_Service->fetchedNames.empty()) << "a local run asks the server nothing";
}

TEST_F(BundleSyncPlayerTest, AStoreOfLocalCopiesOnlySynchronisesAsItWakesWithoutTheServices)
{
    // The service is installed although the store should not use it; the empty list of fetched
    // names at the end would prove nothing otherwise. The files are shipped before WakeStore
    // because the run happens inside the wake.
    ASSERT_NO_FATAL_FAILURE(PrepareStore(true));
    Ship("sounds", gametest::SoundPrefabBundle("sounds", "Whoosh"));
    Ship("EpisodeA", gametest::TextAssetBundle("EpisodeA", "story", "once"));
    WakeStore(true);
    ASSERT_TRUE(BundleStore::Records) << "synchronised in the wake";
    EXPECT_FALSE(BundleStore::Busy);
    Settle();
    EXPECT_TRUE(BundleStore::IsLoaded(SyncStr("sounds"))) << "the shipped preload bundle";
    EXPECT_FALSE(BundleStore::IsLoaded(SyncStr("EpisodeA"))) << "not a preload bundle";
    EXPECT_TRUE(BundleStore::AllBundlesLoaded);
    EXPECT_EQ(m_ReadyCalls, 1);
    EXPECT_TRUE(m_Service->fetchedNames.empty()) << "the asset service is not asked";
}

TEST_F(BundleSyncPlayerTest, BothHashesEmptyDownloadsAndAMissingFileShowsThePopupOnceUntilRetryOrSkip)
{
    ASSERT_NO_FATAL_FAILURE(StartStore());
    m_Service->serverHashes["sounds.bundle"] = "";
    // EpisodeA has no copy anywhere and its description fails, so it stays missing. The entry
    // remains in the set and makes it fail again in the retry below.
    m_Service->infoFailures.insert("EpisodeA.bundle");
    Sync(false);
    Settle();
    EXPECT_EQ(m_Service->loadedNames, (std::vector<std::string>{"sounds.bundle"})) << "no digest on either side: downloaded";
    EXPECT_EQ(Record("sounds")->State, BundleRecord::kStateUnavailable) << "nothing arrived, nothing to load";
    // The run does not finish by itself while content is missing; Busy stays set until the player
    // retries with success or skips.
    EXPECT_TRUE(BundleStore::Busy);
    EXPECT_EQ(Popups(true), 1) << "a preload bundle is missing: a retry is offered";

    // Loading is asked for again while the pop-up is open, as a later step of the run might do.
    // PopupShown keeps a second one from appearing.
    m_Store->LoadReadyBundles(true);
    RunFrames(3);
    EXPECT_EQ(Popups(true), 1) << "shown once";

    // The retry runs again; the server now has the file.
    const std::string download = Write(m_Cache + "/sounds.bundle", gametest::SoundPrefabBundle("sounds", "Whoosh"));
    m_Service->serverHashes["sounds.bundle"] = Md5(download);
    m_Service->downloads["sounds.bundle"] = download;
    std::vector<Ref<Game::BundleProgress>> reports;
    // Added only after the first run, so the reports collected are those of the retry.
    BundleStore::add_ProgressChanged(BundleStore::ProgressHandler::FromCallable(
        &reports, [&reports](Ref<Game::BundleProgress> progress) { reports.push_back(progress); }));
    m_Store->RetrySync();
    Settle();
    // Per file: its start and, when it is ready, its end; between them the service's download progress.
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports[0]->FileCount, 2);
    EXPECT_EQ(reports[0]->FileIndex, 1);
    EXPECT_FALSE(reports[0]->FilesB);
    ASSERT_TRUE(reports[1]->FilesB);
    EXPECT_EQ(reports[1]->FilesB->get_Count(), 1);
    // The service reports 1 of 2 done, which the record keeps as the fraction 1 / 2 = 0.5.
    EXPECT_EQ(reports[1]->Done, 1);
    EXPECT_EQ(reports[1]->Total, 2);
    EXPECT_FLOAT_EQ(Record("sounds")->Progress, 0.5f);
    EXPECT_EQ(reports[2]->FileIndex, 1) << "the first file is ready";
    EXPECT_FALSE(reports[2]->FilesB);
    EXPECT_EQ(reports[3]->FileIndex, 2) << "the second file starts; it fails and has no end report";
    // The handler writes into the local vector, so it is removed before the vector goes out of
    // scope.
    BundleStore::ProgressChanged = nullptr;
    EXPECT_EQ(Popups(true), 0) << "the retry closed it";
    // The choice of pop-up depends on what is missing. With "sounds" now loaded only a bundle
    // outside the preload set is absent, so the game can go on and no retry is offered.
    EXPECT_EQ(Popups(false), 1) << "the level bundle is still missing: shown again, without a retry now";
    EXPECT_TRUE(BundleStore::IsLoaded(SyncStr("sounds")));
    EXPECT_EQ(Stored("sounds_bundlePath"), download);
    EXPECT_EQ(Stored("sounds_bundleHash"), Md5(download));

    m_Store->SkipMissing();
    RunFrames(1);
    EXPECT_FALSE(m_Store->PopupShown);
    EXPECT_FALSE(BundleStore::Busy);
    // Skipping counts the loading as complete although EpisodeA is still absent, so code after
    // this point still has to ask whether a level bundle is loaded.
    EXPECT_TRUE(BundleStore::AllBundlesLoaded);
    EXPECT_EQ(Popups(false), 0) << "skipping closes the pop-up";
}

TEST_F(BundleSyncPlayerTest, ADownloadIsRefusedAndThePreviousCopyKeptUnlessItIsWholeInPlaceAndTheServersVersion)
{
    ASSERT_NO_FATAL_FAILURE(StartStore());
    // The two files hold the same bundle name but different assets, "Old" and "New", so the last
    // check can tell from the asset which file was loaded.
    const std::string previous = Write(PersistentFolder() + "/sounds-old.bundle", gametest::SoundPrefabBundle("sounds", "Old"));
    const std::string newer = Write(m_Cache + "/sounds.bundle", gametest::SoundPrefabBundle("sounds", "New"));
    const std::string outside = Write(m_Outside.File("sounds.bundle"), gametest::SoundPrefabBundle("sounds", "New"));
    std::vector<uint8_t> truncatedBytes = gametest::SoundPrefabBundle("sounds", "New");
    truncatedBytes.resize(truncatedBytes.size() / 2);
    const std::string truncated = Write(m_Cache + "/sounds-cut.bundle", truncatedBytes);
    const std::string oversized = m_Cache + "/sounds-big.bundle";
    {
        FILE* file = std::fopen(oversized.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // The file is one byte above the limit, the smallest size that is refused. Extending it
        // with ftruncate sets the size without writing that much data.
        ASSERT_EQ(::ftruncate(::fileno(file), BundleStore::kMaxBundleBytes + 1), 0) << "a sparse file";
        std::fclose(file);
    }
    struct Case
    {
        const char* what;
        std::string serverHash;
        std::string path;
        const char* error;
    };
    // Each case breaks one rule. The outside file has the right digest, so only its place is
    // wrong; the corrupt case offers a whole bundle with another file's digest; the oversized file
    // also has the wrong digest, yet the size is what gets reported.
    const Case cases[] = {
        {"a hash text that is not a digest", "not-a-digest", newer, "not 32 hexadecimal digits"},
        {"a file outside the data folders", Md5(outside), outside, "outside the game's data folder"},
        {"a truncated file", Md5(newer), truncated, "does not match the server's digest"},
        {"a corrupt file", Md5(previous), newer, "does not match the server's digest"},
        {"an oversized file", Md5(newer), oversized, "larger than"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Game::ProgressStore::SetString(SyncStr("sounds_bundlePath"), SyncStr(previous), Game::ProgressStore::LocalStore);
        // The text has the form of a digest but matches no file here. The store therefore accepts
        // it as a stored hash, finds that it differs from the server's and asks for the download
        // in every case with a valid server hash.
        Game::ProgressStore::SetString(SyncStr("sounds_bundleHash"), SyncStr("0123456789abcdef0123456789abcdef"), Game::ProgressStore::LocalStore);
        m_Service->serverHashes["sounds.bundle"] = c.serverHash;
        m_Service->downloads["sounds.bundle"] = c.path;
        m_Service->infoFailures.insert("EpisodeA.bundle");
        // The log is kept across the cases, and the truncated and the corrupt file give the same
        // message. Counting before and after shows that this run reported it, exactly once.
        const size_t errors = m_Log.CountContaining(c.error);
        // EpisodeA is missing in every case, so the previous run has already shown the pop-up. The
        // flag is cleared to start each case alike.
        m_Store->PopupShown = false;
        Sync(false);
        Settle();
        EXPECT_EQ(m_Log.CountContaining(c.error), errors + 1);
        EXPECT_EQ(Stored("sounds_bundlePath"), previous);
        EXPECT_EQ(SyncUtf8(Record("sounds")->LocalPath), previous);
        EXPECT_TRUE(BundleStore::IsLoaded(SyncStr("sounds"))) << "the previous copy is used";
        // A bundle left loaded would make the IsLoaded check of the next case pass without a new
        // load.
        BundleStore::Unload(SyncStr("sounds"), true);
    }

    // The server's version, whole and in place, replaces the copy.
    m_Service->serverHashes["sounds.bundle"] = Md5(newer);
    m_Service->downloads["sounds.bundle"] = newer;
    Sync(false);
    Settle();
    EXPECT_EQ(Stored("sounds_bundlePath"), newer);
    EXPECT_EQ(Stored("sounds_bundleHash"), Md5(newer));
    ASSERT_TRUE(BundleStore::IsLoaded(SyncStr("sounds")));
    // The asset "New" exists only in the newer file, so finding it shows that the download itself
    // was loaded and not just recorded.
    EXPECT_TRUE(BundleStore::LoadAsset<ZelvoEngine::GameObject>(SyncStr("sounds"), SyncStr("New")));
}

TEST_F(BundleSyncPlayerTest, StoredKeysThatAreNotAPathInTheDataFolderOrADigestAreNotTrusted)
{
    ASSERT_NO_FATAL_FAILURE(StartStore());
    const std::string shipped = Ship("sounds", gametest::SoundPrefabBundle("sounds", "Whoosh"));
    const std::string outside = Write(m_Outside.File("sounds.bundle"), gametest::SoundPrefabBundle("sounds", "Other"));
    const std::string level = Write(PersistentFolder() + "/EpisodeA.bundle", gametest::TextAssetBundle("EpisodeA", "story", "once"));
    // The file exists and is a readable bundle, so its place outside the data folders is the only
    // reason to refuse it.
    Game::ProgressStore::SetString(SyncStr("sounds_bundlePath"), SyncStr(outside), Game::ProgressStore::LocalStore);
    Game::ProgressStore::SetString(SyncStr("EpisodeA_bundlePath"), SyncStr(level), Game::ProgressStore::LocalStore);
    Game::ProgressStore::SetString(SyncStr("EpisodeA_bundleHash"), SyncStr("../../etc"), Game::ProgressStore::LocalStore);
    m_Service->serverHashes["sounds.bundle"] = Md5(shipped);
    // The server's digest equals that of the local file, and still the file is fetched: the stored
    // text is what is compared, and a text that is no digest cannot vouch for the copy.
    m_Service->serverHashes["EpisodeA.bundle"] = Md5(level);
    m_Service->downloads["EpisodeA.bundle"] = level;
    Sync(false);
    Settle();
    EXPECT_TRUE(m_Log.Contains("lies outside the game's data folder; it is not used"));
    EXPECT_EQ(SyncUtf8(Record("sounds")->LocalPath), shipped);
    EXPECT_TRUE(m_Log.Contains("is not a digest; it is fetched again"));
    EXPECT_EQ(m_Service->loadedNames, (std::vector<std::string>{"EpisodeA.bundle"}));
    EXPECT_EQ(Stored("EpisodeA_bundleHash"), Md5(level)) << "the download's digest replaces the bad text";
}

TEST_F(BundleSyncPlayerTest, ALostAnswerEndsTheWaitMarksTheBundleFailedAndShowsThePopup)
{
    ASSERT_NO_FATAL_FAILURE(StartStore());
    BundleStore::AnswerTimeoutSeconds = 2.0f;
    m_Service->loseAnswers = true;
    Sync(false);
    RunFrames(5);
    EXPECT_EQ(Record("sounds")->State, BundleRecord::kStateChecking) << "still waiting";
    // This stall is longer than the two-second limit, while the five frames before it were not
    // enough to reach it.
    Stall(2.5);
    RunFrames(2);
    EXPECT_EQ(Record("sounds")->State, BundleRecord::kStateDownloadFailed);
    EXPECT_TRUE(m_Log.Contains("did not answer for 'sounds.bundle' in time"));
    RunFrames(3);
    EXPECT_EQ(Popups(true), 1);
    // The second file is asked for only after the first has timed out and has a wait of its own,
    // so a second stall is needed to end the run.
    Stall(2.5);
    Settle();
    EXPECT_EQ(m_Service->fetchedNames.size(), 2u) << "the next file is asked for after the time-out";
    EXPECT_EQ(Popups(true), 1) << "one pop-up for the whole run";
}

TEST_F(BundleSyncPlayerTest, TheOfflineServiceFailsEveryCallOnTheNextFrameAndTheShippedCopiesAreUsed)
{
    ASSERT_NO_FATAL_FAILURE(StartStore(false));
    Ship("sounds", gametest::SoundPrefabBundle("sounds", "Whoosh"));
    Ship("EpisodeA", gametest::TextAssetBundle("EpisodeA", "story", "once"));
    // With nothing installed, Current hands out the offline service, so the store can call a
    // service without testing for null.
    ASSERT_TRUE(managed::As<Game::OfflineAssetService>(Game::AssetService::Current()));
    Sync(false);
    // The failure is not delivered inside the call. The record is still waiting here and changes
    // in the next frame, in the same order as with a real answer.
    EXPECT_EQ(Record("sounds")->State, BundleRecord::kStateChecking);
    RunFrames(1);
    EXPECT_EQ(Record("sounds")->State, BundleRecord::kStateInfoFailed) << "answered through the error handler";
    Settle();
    EXPECT_EQ(Record("sounds")->State, 1) << SyncUtf8(Record("sounds")->LocalPath);
    EXPECT_TRUE(BundleStore::IsLoaded(SyncStr("sounds")));
    EXPECT_FALSE(BundleStore::Busy);
    EXPECT_TRUE(BundleStore::AllBundlesLoaded);
    // Being offline is an expected state, so the failed calls must not leave messages of this kind
    // in the log.
    EXPECT_EQ(m_Log.CountContaining("asset bundle") + m_Log.CountContaining("asset service"), 0u) << "no error in the log";
}
