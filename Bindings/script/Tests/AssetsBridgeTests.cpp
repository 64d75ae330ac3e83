// Svc.Assets/Info, Svc.AssetsInfoDict and Svc.ServiceAssets at the script level: the record's
// text, the dictionary's views and copies, the local path and hash with refused names, the
// handles each load makes, and loads and fetches against the fake's asset service.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Bindings/generated/script/AssetsInfoDict.h"
#include "Bindings/generated/script/ServiceAssets.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "TestSupport/CloudFake/FakeAssetService.h"

namespace {

using accounttest::Text;
using accounttest::Utf8;
using containertest::Thrown;
using managed::New;
using managed::Ref;

// Checks asset records on two levels. The AssetsRecords cases need no service: they build records
// with InfoOf and look at what the dictionary copies, shares and compares. The AssetsBridge cases
// start the client against the fake, start loads and fetches through Svc::ServiceAssets, and run
// Frames until a handler has reported. The handlers write into an AssetsOutcome or locals of the
// test by reference, so a test must see its load end before those go out of scope.
Ref<Svc::Assets_Info> InfoOf(const std::string& name, const std::string& hash, const std::string& url, int64_t size) {
    Ref<Svc::Assets_Info> info = New<Svc::Assets_Info>();
    info->set_name(Text(name));
    info->set_hash(Text(hash));
    info->set_url(Text(url));
    info->set_size(size);
    return info;
}

class AssetsRecords : public containertest::ContainerTest {};

TEST_F(AssetsRecords, TheTextOfARecordIsItsThreeTextsWhateverTheSize) {
    // Three empty texts joined by two separators give exactly two spaces.
    EXPECT_EQ(Utf8(New<Svc::Assets_Info>()->toString()), "  ");
    EXPECT_EQ(Utf8(InfoOf("a", "b", "c", 0)->toString()), "a b c");
    // A size of 2 to the power 40 does not fit in 32 bits, and the text still shows nothing of it.
    EXPECT_EQ(Utf8(InfoOf("a", "b", "c", int64_t{1} << 40)->toString()), "a b c");
}

TEST_F(AssetsRecords, ReadsOfOneKeyAreViewsOfOneRecordAndStoredRecordsAreCopies) {
    Ref<Svc::AssetsInfoDict> infos = New<Svc::AssetsInfoDict>();
    Ref<Svc::Assets_Info> made = InfoOf("a", "h1", "u", 3);
    // Storing copies the record, so neither the new hash nor the Dispose of the source below can
    // reach the entry.
    infos->set_Item(Text("a"), made);
    made->set_hash(Text("changed"));
    made->Dispose();
    Ref<Svc::Assets_Info> first = infos->get_Item(Text("a"));
    Ref<Svc::Assets_Info> second = infos->get_Item(Text("a"));
    // Each read makes a new script object. The two differ in identity, yet the address written
    // through the first is read through the second.
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(Utf8(first->get_hash()), "h1") << "the entry holds a copy";
    first->set_url(Text("seen"));
    EXPECT_EQ(Utf8(second->get_url()), "seen");

    // Add on a key that is present throws and leaves the entry alone: the hash stays h1 and does
    // not become other.
    Ref<managed::Exception> thrown = Thrown([&] { infos->Add(Text("a"), InfoOf("a", "other", "", 0)); });
    EXPECT_TRUE(containertest::IsOutOfRange(thrown, "key already exists"));
    EXPECT_EQ(Utf8(infos->get_Item(Text("a"))->get_hash()), "h1");
    infos->Dispose();
}

TEST_F(AssetsRecords, ThePairTestComparesRecordsFieldByField) {
    Ref<Svc::AssetsInfoDict> infos = New<Svc::AssetsInfoDict>();
    infos->Add(Text("a"), InfoOf("a", "h", "u", 7));
    using Pair = Svc::AssetsInfoDict::Pair;
    EXPECT_TRUE(infos->Contains(Pair(Text("a"), InfoOf("a", "h", "u", 7))));
    EXPECT_FALSE(infos->Contains(Pair(Text("a"), InfoOf("a", "h", "u", 8))));
    // A pair whose hash differs must remove nothing. The next line proves it, since it still finds
    // the entry, and only then does the count fall to 0.
    EXPECT_FALSE(infos->Remove(Pair(Text("a"), InfoOf("a", "x", "u", 7))));
    EXPECT_TRUE(infos->Remove(Pair(Text("a"), InfoOf("a", "h", "u", 7))));
    EXPECT_EQ(infos->get_Count(), 0);
    infos->Dispose();
}

// What the game's handlers received, with the thread each ran on.
struct AssetsOutcome {
    accounttest::Outcomes outcomes;
    // Keyed by asset name, with the local path as the value.
    std::map<std::string, std::string> paths;
    int progress = 0;
    // Set by both the success and the failure handler but not by progress, so waiting on it ends
    // with either result.
    bool done = false;
};

class AssetsBridge : public accounttest::AccountGame {
protected:
    AssetsBridge() {
        // The service is taken from the running manager, so Start has to come first.
        Start();
        assets = New<Svc::ServiceAssets>(SvcNative::ServiceManager_getAssets(NativeManager()), false);
    }
    // A derived destructor runs before its base's, so the wrapper is released while the
    // AccountGame part of the fixture still exists.
    ~AssetsBridge() override { assets->Dispose(); }

    Ref<Svc::StringList> Names(const std::vector<std::string>& names) {
        Ref<Svc::StringList> list = New<Svc::StringList>();
        for (const std::string& name : names) list->Add(Text(name));
        return list;
    }
    // The handler keeps a reference to the outcome, which must therefore outlive the load.
    Ref<Svc::ServiceAssets::LoadSucceededHandler> Loaded(AssetsOutcome& outcome) {
        return Svc::ServiceAssets::LoadSucceededHandler::FromCallable(this, [&outcome](Ref<Svc::StringDict> paths) {
            outcome.outcomes.add("loaded");
            // Copied during the call: the dictionary is valid only until the handler returns.
            Ref<managed::List<Ref<managed::String>>> keys = paths->get_Keys();
            for (int32_t i = 0; i < keys->get_Count(); ++i)
                outcome.paths[Utf8(keys->get_Item(i))] = Utf8(paths->get_Item(keys->get_Item(i)));
            // Set last, once the paths are copied, so a test that sees it finds the whole map.
            outcome.done = true;
        });
    }
    Ref<Svc::ServiceAssets::LoadFailedHandler> Failed(AssetsOutcome& outcome) {
        return Svc::ServiceAssets::LoadFailedHandler::FromCallable(
            this, [&outcome](Ref<Svc::StringList>, Ref<Svc::StringList>, Svc::Assets_ErrorCode code, Ref<managed::String> message) {
                // Code and message are joined into one entry, which lets a failed test show the
                // reason as text.
                outcome.outcomes.add("failed " + std::to_string(static_cast<int32_t>(code)) + " " + Utf8(message));
                outcome.done = true;
            });
    }
    Ref<Svc::ServiceAssets::LoadProgressHandler> Progress(AssetsOutcome& outcome) {
        return Svc::ServiceAssets::LoadProgressHandler::FromCallable(
            this, [&outcome](Ref<Svc::StringDict>, Ref<Svc::StringList>, double, double) {
                ++outcome.progress;
                outcome.outcomes.add("progress");
            });
    }

    // Member initializers run before the constructor body, so the fake's asset service exists
    // before Start. The inherited fake it is built on is older still.
    testsupport::FakeAssetService hosted{fake};
    Ref<Svc::ServiceAssets> assets;
};

TEST_F(AssetsBridge, AnAssetNeverLoadedHasAnEmptyPathAndHashAndUnsafeNamesAreRefused) {
    // A plain name that was never loaded is no error: path and hash come back as empty text.
    EXPECT_EQ(Utf8(assets->getAssetPath(Text("never.bin"))), "");
    EXPECT_EQ(Utf8(assets->getAssetHash(Text("never.bin"))), "");
    // One case each for a step to the parent folder, a subfolder and a leading dot.
    for (const char* name : {"../escape.bin", "sub/a.bin", ".hidden"}) {
        Ref<managed::Exception> thrown = Thrown([&] { assets->getAssetPath(Text(name)); });
        EXPECT_TRUE(containertest::IsExactly<managed::ArgumentException>(thrown)) << name;
        EXPECT_NE(containertest::MessageOf(thrown).find("plain file name"), std::string::npos) << name;
    }
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { assets->getAssetHash({}); }), "null string"));
}

TEST_F(AssetsBridge, EachLoadMakesOneHandlePerHandlerAndTheyAreFreedWhenItEnds) {
    AssetsOutcome three, two;
    // Handles made by the fixture may be alive already, so the test counts from here and not from
    // zero.
    const int32_t before = managed::GCHandles::GetCount();
    assets->assetLoadAsync(Names({"missing.bin"}), Loaded(three), Failed(three), Progress(three));
    EXPECT_EQ(managed::GCHandles::GetCount() - before, 3);
    assets->assetLoadAsync(Names({"missing.bin"}), Loaded(two), Failed(two));
    // The second load has no progress handler and adds two handles to the first one's three, which
    // makes 5.
    EXPECT_EQ(managed::GCHandles::GetCount() - before, 5);
    EXPECT_TRUE(Frames([&] { return three.done && two.done; }));
    // Waited for separately, because a handler reporting done does not yet mean that its load's
    // handles have been freed.
    EXPECT_TRUE(Frames([&] { return managed::GCHandles::GetCount() == before; }));

    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { assets->assetLoadAsync({}, Loaded(two), Failed(two)); }),
                                              "std::vector< std::string > const & type is null"));
}

TEST_F(AssetsBridge, ALoadDeliversProgressAndItsPathsOnTheMainThread) {
    LogIn();
    hosted.addAsset("a.bin", "bytes of a");
    hosted.addAsset("b.bin", "bytes of b");
    AssetsOutcome outcome;
    assets->assetLoadAsync(Names({"a.bin", "b.bin"}), Loaded(outcome), Failed(outcome), Progress(outcome));
    ASSERT_TRUE(Frames([&] { return outcome.done; }));
    // The success must be the last call recorded, so no progress may follow it. The list cannot be
    // empty here, because done is set only after an entry was added.
    ASSERT_EQ(outcome.outcomes.calls.back(), "loaded");
    // Only a lower bound, as the number of progress calls is not fixed.
    EXPECT_GE(outcome.progress, 1);
    EXPECT_TRUE(outcome.outcomes.allOn(mainThread));
    // Checked before the lookup below, since indexing a map adds an empty entry for a missing key.
    ASSERT_EQ(outcome.paths.size(), 2u);
    EXPECT_EQ(outcome.paths["a.bin"], Utf8(assets->getAssetPath(Text("a.bin"))));
    EXPECT_EQ(Utf8(assets->getAssetHash(Text("b.bin"))), hosted.hashOf("b.bin"));

    AssetsOutcome quiet;
    // The same asset again, now without a progress handler: the load must still end through one of
    // the other two.
    assets->assetLoadAsync(Names({"a.bin"}), Loaded(quiet), Failed(quiet));
    ASSERT_TRUE(Frames([&] { return quiet.done; }));
    EXPECT_EQ(quiet.progress, 0);
}

TEST_F(AssetsBridge, AFetchWithoutNamesAsksForNoNamesAndDeliversTheRecords) {
    LogIn();
    hosted.addAsset("a.bin", "bytes of a");
    std::map<std::string, std::string> hashes;
    bool done = false;
    auto received = Svc::ServiceAssets::InfoReceivedHandler::FromCallable(this, [&](Ref<Svc::AssetsInfoDict> infos) {
        Ref<managed::List<Ref<managed::String>>> keys = infos->get_Keys();
        for (int32_t i = 0; i < keys->get_Count(); ++i)
            hashes[Utf8(keys->get_Item(i))] = Utf8(infos->get_Item(keys->get_Item(i))->get_hash());
        done = true;
    });
    AssetsOutcome failure;
    assets->fetchAssetInfo(received, Failed(failure));
    // Waiting for either result lets a failed fetch end the wait at once, and the next line then
    // prints its message.
    ASSERT_TRUE(Frames([&] { return done || failure.done; }));
    ASSERT_TRUE(done) << (failure.outcomes.calls.empty() ? "" : failure.outcomes.calls[0]);
    EXPECT_EQ(hashes, (std::map<std::string, std::string>{{"a.bin", hosted.hashOf("a.bin")}}));
    // The fetch must cost exactly one request. The check is fatal because the next line reads that
    // request.
    ASSERT_EQ(fake.requestsTo(hosted.infoPath()).size(), 1u);
    EXPECT_EQ(fake.requestsTo(hosted.infoPath())[0].query, "");
}

}  // namespace
