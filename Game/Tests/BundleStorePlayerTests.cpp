// The bundle store's fetches in the player: bundles read from the loopback server and from files,
// the progress and ready callbacks, unloading, sources that fail, and the handlers a store removes.
#include <gtest/gtest.h>

#include "Game/Framework/BundleStore.h"
#include "Game/Levels/SceneLoadEvents.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/TestBundles.h"
#include "ScriptApi/Rendering/TextAsset.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/WaitFor.h"

namespace bundlestoreplayertests
{
using Game::BundleRecord;
using Game::BundleStore;
using managed::Ref;
using managed::String;
using testsupport::LoopbackReply;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The tests work on the store's static members. StartScene has to run first, as it makes the table
// that AddRecord fills; the destructor sets it back to null.
class BundleStorePlayerTest : public gametest::GamePlayerTest
{
protected:
    ~BundleStorePlayerTest() override
    {
        // The store forgets its handlers as it is destroyed, which needs it still the instance.
        StopPlayer();
        // These static members outlive the test, and the handlers among them hold a pointer to
        // this fixture.
        BundleStore::Records = nullptr;
        BundleStore::BundlesLoaded = nullptr;
        BundleStore::ProgressChanged = nullptr;
        BundleStore::Instance = nullptr;
        BundleStore::AllBundlesLoaded = false;
    }
    void TearDown() override
    {
        QuitApplication();
        // The log is read after quitting, so an exception thrown during the shutdown fails the
        // test as well.
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }
    // A failed ASSERT in here returns from this helper only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop too.
    void StartScene()
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({}, "")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        BundleStore::Records = managed::New<BundleStore::RecordTable>();
        BundleStore::add_BundlesLoaded(BundleStore::ReadyHandler::FromCallable(this, [this] { ++m_ReadyCalls; }));
        BundleStore::add_ProgressChanged(BundleStore::ProgressHandler::FromCallable(
            &m_Progress, [this](Ref<Game::BundleProgress> progress) { m_Progress.push_back(progress); }));
    }
    Ref<BundleRecord> AddRecord(const std::string& name, const std::string& source)
    {
        // The record's name and its key in the table are the same text, the one later handed to
        // StartFetch and LoadAsset.
        Ref<BundleRecord> record = managed::New<BundleRecord>(S(name), S(".bundle"), true, S(source));
        BundleStore::Records->Add(S(name), record);
        return record;
    }
    // Runs frames until the fetches have ended.
    void FinishFetches()
    {
        RunFrames(1);
        // Each poll runs a frame before it looks at the flag. A fetch that hangs ends in a failed
        // assertion.
        ASSERT_TRUE(testsupport::WaitFor([this] {
            RunFrames(1);
            return !BundleStore::Downloading;
        })) << "the fetch did not end";
    }
    static std::string TextIn(const std::string& bundle, const std::string& asset)
    {
        Ref<ZelvoEngine::TextAsset> text = BundleStore::LoadAsset<ZelvoEngine::TextAsset>(S(bundle), S(asset));
        // A missing asset becomes a text that no test bundle holds, so callers can compare strings
        // without a null check.
        return text ? text->get_text()->ToUtf8() : "(none)";
    }

    testsupport::LoopbackServer m_Server;
    testsupport::TempDirectory m_Files;
    int m_ReadyCalls = 0;
    std::vector<Ref<Game::BundleProgress>> m_Progress;
};
}  // namespace bundlestoreplayertests

using namespace bundlestoreplayertests;

TEST_F(BundleStorePlayerTest, BundlesFetchedFromTheServerAndAFileLoadAndTheReadyCallbackFiresOnceForTheLast)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    m_Server.route("GET", "/alpha.bundle", {LoopbackReply::text(200, AsText(gametest::TextAssetBundle("alpha", "greeting", "hello")))});
    const std::vector<uint8_t> beta = gametest::TextAssetBundle("beta", "farewell", "bye");
    ASSERT_TRUE(testsupport::WriteFileBytes(m_Files.File("beta.bundle"), beta.data(), beta.size()));
    AddRecord("alpha", m_Server.url("/alpha.bundle"));
    // Both records are in the table before the first fetch. With alpha alone there, the ready
    // callback would already be due after alpha.
    AddRecord("beta", m_Files.File("beta.bundle"));

    BundleStore::StartFetch(S("alpha"));
    BundleStore::StartFetch(S("alpha"));
    // The flag is set by StartFetch itself, before a frame has run.
    EXPECT_TRUE(BundleStore::Downloading);
    ASSERT_NO_FATAL_FAILURE(FinishFetches());
    EXPECT_EQ(m_Server.requestCount("/alpha.bundle"), 1u) << "a second start while fetching fetches nothing more";
    EXPECT_TRUE(BundleStore::IsContainerLoaded(S("alpha")));
    EXPECT_EQ(BundleStore::Records->get_Item(S("alpha"))->State, BundleRecord::kStateReady);
    EXPECT_EQ(TextIn("alpha", "greeting"), "hello");
    EXPECT_EQ(m_ReadyCalls, 0) << "beta is not loaded yet";
    EXPECT_FALSE(BundleStore::AllBundlesLoaded);

    BundleStore::StartFetch(S("beta"));
    ASSERT_NO_FATAL_FAILURE(FinishFetches());
    EXPECT_EQ(TextIn("beta", "farewell"), "bye") << "a plain file path is read as a file URL";
    EXPECT_EQ(m_ReadyCalls, 1);
    EXPECT_TRUE(BundleStore::AllBundlesLoaded);

    // Each fetch tells its start and its loaded size, as the only fetch of its run.
    ASSERT_EQ(m_Progress.size(), 4u);
    EXPECT_EQ(m_Progress[0]->Done, 0);
    EXPECT_GT(m_Progress[1]->Total, 0);
    EXPECT_EQ(m_Progress[1]->Done, m_Progress[1]->Total);
    EXPECT_EQ(m_Progress[3]->Total, static_cast<double>(beta.size()));
    for (const Ref<Game::BundleProgress>& progress : m_Progress)
    {
        EXPECT_EQ(progress->FileCount, 1);
        EXPECT_EQ(progress->FileIndex, 1);
    }

    BundleStore::StartFetch(S("alpha"));
    // Two frames give an unwanted request the time to start before the server's count is read.
    RunFrames(2);
    EXPECT_EQ(m_Server.requestCount("/alpha.bundle"), 1u) << "a loaded bundle is not fetched again";

    // Unloaded, the bundle can be fetched again; the ready callback has had its one call.
    BundleStore::Unload(S("alpha"), false);
    EXPECT_FALSE(BundleStore::IsContainerLoaded(S("alpha")));
    EXPECT_EQ(TextIn("alpha", "greeting"), "(none)");
    BundleStore::StartFetch(S("alpha"));
    ASSERT_NO_FATAL_FAILURE(FinishFetches());
    // The second request shows that the bundle came from the server again and not from a copy kept
    // after the unloading.
    EXPECT_EQ(m_Server.requestCount("/alpha.bundle"), 2u);
    EXPECT_EQ(TextIn("alpha", "greeting"), "hello");
    EXPECT_EQ(m_ReadyCalls, 1);
}

// Four sources fail in different ways under one bundle name. Each has to log exactly one error,
// end the fetch and leave the record unavailable.
TEST_F(BundleStorePlayerTest, ASourceThatFailsLogsAnErrorNamingTheBundleAndLeavesItUnloaded)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    const std::string whole = AsText(gametest::TextAssetBundle("broken", "greeting", "hello"));
    m_Server.route("GET", "/missing.bundle", {LoopbackReply::text(404, "no such file")});
    // The first half of a real bundle, sent with status 200, so the status gives no hint that the
    // data is incomplete.
    m_Server.route("GET", "/cut.bundle", {LoopbackReply::text(200, whole.substr(0, whole.size() / 2))});
    m_Server.route("GET", "/garbage.bundle", {LoopbackReply::text(200, "this is no bundle at all")});
    struct Case
    {
        const char* what;
        std::string source;
        // Text the error carries besides the bundle's name; null when it is the transport's own.
        const char* reason;
    };
    const Case cases[] = {
        {"a 404", m_Server.url("/missing.bundle"), "404"},
        {"a cut bundle", m_Server.url("/cut.bundle"), nullptr},
        {"bytes that are no bundle", m_Server.url("/garbage.bundle"), "holds no asset bundle"},
        {"a missing file", m_Files.File("nowhere.bundle"), nullptr},
    };
    for (const Case& c : cases)
    {
        // The table is emptied because the cases share the name 'broken'; a new record also
        // carries no state over from the case before.
        BundleStore::Records->Clear();
        Ref<BundleRecord> record = AddRecord("broken", c.source);
        // The log grows over all the cases, so both counts are taken before the fetch and compared
        // afterwards.
        const size_t errorsBefore = m_Log.CountContaining("The asset bundle 'broken' could not be fetched: ");
        const size_t reasonsBefore = c.reason ? m_Log.CountContaining(c.reason) : 0;
        BundleStore::StartFetch(S("broken"));
        ASSERT_NO_FATAL_FAILURE(FinishFetches()) << c.what;
        EXPECT_EQ(m_Log.CountContaining("The asset bundle 'broken' could not be fetched: "), errorsBefore + 1) << c.what;
        if (c.reason)
        {
            // More than before is enough here, since the reason may turn up in several log lines,
            // while the error itself must appear exactly once more.
            EXPECT_GT(m_Log.CountContaining(c.reason), reasonsBefore) << c.what;
        }
        EXPECT_FALSE(BundleStore::IsContainerLoaded(S("broken"))) << c.what;
        EXPECT_EQ(record->State, BundleRecord::kStateUnavailable) << c.what;
        // Searching backwards from position 0 can match at the very start only, so this asks
        // whether the source begins with http. The missing file's path is left out.
        if (c.source.rfind("http", 0) == 0)
        {
            EXPECT_EQ(m_Log.CountContaining(c.source), 0u) << c.what << ": a URL may carry credentials";
        }
    }
    // The ready callback stays silent after failures: a record that has ended unavailable does not
    // count as loaded.
    EXPECT_EQ(m_ReadyCalls, 0);
    EXPECT_FALSE(BundleStore::AllBundlesLoaded);
}

// A fixture or a level may clear the instance before the store goes: the store's handlers go
// with it all the same, so that no later scene load calls a destroyed store.
TEST_F(BundleStorePlayerTest, AStoreNoLongerTheInstanceLeavesNoHandlersBehind)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    // Both events must be empty at the start, or finding them empty at the end would not show that
    // this store removed its own handlers.
    ASSERT_TRUE(Game::SceneLoadEvents::LoadStarting.IsNull());
    ASSERT_TRUE(Game::OnlineServices::Initialised.IsNull());
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(S("Store"));
    // Adding the component makes the store the instance and registers its handlers at once, which
    // the next lines check before a frame runs.
    Ref<BundleStore> store = host->AddComponent<BundleStore>();
    ASSERT_EQ(BundleStore::Instance.Get(), store.Get());
    ASSERT_FALSE(Game::SceneLoadEvents::LoadStarting.IsNull());
    ASSERT_FALSE(Game::OnlineServices::Initialised.IsNull());
    // Cleared before the destruction, so the store can no longer recognise itself by the instance
    // when it removes its handlers.
    BundleStore::Instance = nullptr;
    ZelvoEngine::Object::Destroy(host.Get());
    // The destruction is carried out in the course of a frame, so the events are looked at after
    // one.
    RunFrames(1);
    EXPECT_TRUE(Game::SceneLoadEvents::LoadStarting.IsNull());
    EXPECT_TRUE(Game::OnlineServices::Initialised.IsNull());
}
