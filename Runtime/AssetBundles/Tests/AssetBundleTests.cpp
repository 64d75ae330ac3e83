/*
 * Builds bundle streams in memory, opens them through finished requests, and checks the returned
 * bundle, the live objects, the open files and the log. The tests vary one fixture file, HeroFile,
 * whose stored bundle object can be replaced to provoke a refusal. A file name that is still open
 * blocks the next bundle that contains it, so loops unload each accepted bundle before going on.
 * What is left at the end of a test is removed by the fixture's destructor.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoading.h"
#include "Runtime/AssetBundles/AssetBundleUnloading.h"
#include "Runtime/AssetBundles/PlayerScriptLookup.h"
#include "Runtime/AssetBundles/Tests/AssetBundleTestSupport.h"
#include "Runtime/DownloadCache/BundleCache.h"
#include "Runtime/DownloadCache/BundleCacheManager.h"
#include "Runtime/DownloadCache/DiskCacheStreams.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/WebRequest/CurlWWW.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "Runtime/WebStream/StreamDownloadList.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "tools/Writers/SerializedFiles/StoredSceneWriter.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/WaitFor.h"

using namespace bundletest;

namespace assetbundletests_detail
{
const char kUrl[] = "http://127.0.0.1/hero.zelvo3d";
const char kMainFile[] = "CAB-main";

// Local IDs of the main fixture file.
enum
{
    kBundleLocal = 1,
    kHeroLocal = 2,
    kTransformLocal = 3,
    kRendererLocal = 4,
    kMaterialLocal = 5,
    kTextureLocal = 6,
};

StoredBundle HeroBundle()
{
    StoredBundle bundle;
    // The numbers in a container entry are the start and length of its slice of this table. The
    // hero's 1, 2 covers the transform and renderer, the texture's 0, 1 covers the material, and
    // the material's 0, 0 covers nothing.
    bundle.preloadTable = {kMaterialLocal, kTransformLocal, kRendererLocal};
    // Two entries share a name: the texture comes first.
    bundle.container = {{"hero", 1, 2, kHeroLocal}, {"stone", 0, 1, kTextureLocal}, {"stone", 0, 0, kMaterialLocal}};
    // Shares the texture's slice, so loading the main asset also brings in the material.
    bundle.mainAsset = {"", 0, 1, kTextureLocal};
    return bundle;
}

BundleFile HeroFile(const StoredBundle& stored = HeroBundle(), const std::string& name = kMainFile)
{
    BundleFile file;
    file.name = name;
    // The bundle object stays at index 0, because the corruption test overwrites objects[0].data.
    // The game object lists its two components by local ID and both refer back to it, so these IDs
    // have to agree.
    file.description.objects = {
        StoredAssetBundleEntry(kBundleLocal, stored),
        {kHeroLocal, kGameObjectClassID, kGameObjectClassID, 0,
         StoredGameObjectData({{kTransformClassID, kTransformLocal}, {kTestRendererClassID, kRendererLocal}}, "Hero")},
        {kTransformLocal, kTransformClassID, kTransformClassID, 0, StoredTransformData(kHeroLocal, {}, 0)},
        {kRendererLocal, kTestRendererClassID, kTestRendererClassID, 0, StoredComponentData(kHeroLocal)},
        StoredNamedAssetEntry(kMaterialLocal, kMaterialClassID, "stone"),
        StoredNamedAssetEntry(kTextureLocal, kTexture2DClassID, "stone"),
    };
    return file;
}

// A file of other objects only.
BundleFile PlainFile(const std::string& name)
{
    BundleFile file;
    file.name = name;
    // Local ID 1, which is the bundle object in HeroFile, is a texture here, so a stream made only
    // of such files has no bundle object to read.
    file.description.objects = {StoredNamedAssetEntry(1, kTexture2DClassID, "plain")};
    return file;
}

// Gives an ID whether or not the object is in memory; tests pair it with IsAlive to tell the two
// apart.
int32_t IdOf(int32_t localID, const std::string& file = kMainFile)
{
    return GetPersistentManager()->InstanceIDForPathAndLocalID(file, localID);
}

bool IsFileOpen(const std::string& file)
{
    return GetPersistentManager()->IsFileLoaded(file);
}


// The player's scripts, for the compatibility check.
bool FindTestScript(const std::string& className, const std::string& nameSpace, const std::string&, uint32_t& hash)
{
    if (className == "Player" && nameSpace == "Game")
        hash = 0x11111111;
    else if (className == "Enemy" && nameSpace.empty())
        hash = 0x22222222;
    else
        return false;
    return true;
}

class AssetBundleTest : public BundleTest
{
protected:
    // Gives null when the bundle is refused. The request behind it belongs to the fixture, so
    // callers have nothing to release.
    AssetBundle* OpenHero(const std::string& url = kUrl)
    {
        return GetAssetBundleFromWebRequest(*FinishedRequest(BundleStream({HeroFile()}), url));
    }
};
}  // namespace assetbundletests_detail

using namespace assetbundletests_detail;

TEST_F(AssetBundleTest, AFinishedRequestGivesItsBundleWhoseAssetsLoadByNameAndType)
{
    testsupport::ScriptedWWW* request = FinishedRequest(BundleStream({HeroFile()}), kUrl);
    AssetBundle* bundle = GetAssetBundleFromWebRequest(*request);
    ASSERT_NE(bundle, nullptr) << (m_Log.Count() ? m_Log.Messages()[0] : "");
    // The bundle object is the one stored in the file under local ID 1, not a newly made one.
    EXPECT_EQ(bundle->GetInstanceID(), IdOf(kBundleLocal));
    // The link runs both ways: the bundle points to its download, and the download keeps the
    // bundle's instance ID. Asking the same request again therefore gives the bundle that is
    // already open.
    EXPECT_EQ(bundle->GetStreamDownload(), request->GetStreamDownload());
    EXPECT_EQ(request->GetStreamDownload()->GetAssetBundle(), bundle->GetInstanceID());
    EXPECT_EQ(GetAssetBundleFromWebRequest(*request), bundle);
    EXPECT_EQ(m_Log.Count(), 0u);
    // Opening read only the bundle object.
    EXPECT_FALSE(IsAlive(IdOf(kTextureLocal)));

    // The first entry of the name that is of the type; its preload slice comes after it.
    Object* texture = bundle->LoadNamedAsset("STONE", TextureProxy::StaticClass());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetInstanceID(), IdOf(kTextureLocal));
    // Nobody asked for the material; it is in memory because the texture's preload slice names it.
    EXPECT_TRUE(IsAlive(IdOf(kMaterialLocal)));
    // The texture entry comes first but is not of the type, so the search goes on to the second
    // "stone". With the base type below, the first entry already fits.
    EXPECT_EQ(bundle->LoadNamedAsset("Stone", MaterialProxy::StaticClass())->GetInstanceID(), IdOf(kMaterialLocal));
    EXPECT_EQ(bundle->LoadNamedAsset("stone", EngineObjectProxy::StaticClass())->GetInstanceID(), IdOf(kTextureLocal));
    // A game object gives its component of the type, or nothing.
    Object* renderer = bundle->LoadNamedAsset("hero", RendererProxy::StaticClass());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetInstanceID(), IdOf(kRendererLocal));
    // The hero has a transform and a renderer but no texture, so the name is found and the type is
    // not. That gives null without a log message, like an unknown name.
    EXPECT_EQ(bundle->LoadNamedAsset("hero", TextureProxy::StaticClass()), nullptr);
    EXPECT_EQ(bundle->LoadNamedAsset("missing", EngineObjectProxy::StaticClass()), nullptr);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(AssetBundleTest, TheMainAssetLoadsItsPreloadSliceOnlyWhileItIsNotInMemory)
{
    AssetBundle* bundle = OpenHero();
    ASSERT_NE(bundle, nullptr);
    Object* main = bundle->LoadMainAsset();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetInstanceID(), IdOf(kTextureLocal));
    ASSERT_TRUE(IsAlive(IdOf(kMaterialLocal)));

    // Removes only the preloaded material and leaves the main asset in memory. The next
    // LoadMainAsset then returns the same object and does not go through the slice again, so the
    // material stays gone.
    DeleteObject(Object::IDToPointer(IdOf(kMaterialLocal)));
    EXPECT_EQ(bundle->LoadMainAsset(), main);
    EXPECT_FALSE(IsAlive(IdOf(kMaterialLocal)));
}

TEST_F(AssetBundleTest, OnlyStreamsNamedLikeBundlesAreAccepted)
{
    struct Case
    {
        std::vector<std::string> names;
        bool accepted;
    };
    // One file with a known prefix is enough, and it need not be the first, as the fourth case
    // shows. The match respects case: "CAB-1" passes and "cab-lower" does not.
    const Case cases[] = {
        {{"CAB-1"}, true},
        {{"CustomAssetBundle-1"}, true},
        {{"BuildPlayer-Level"}, true},
        {{"level-data", "BuildPlayer-Level"}, true},
        {{"level-data"}, false},
        {{"cab-lower"}, false},
    };
    int url = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names[0]);
        m_Log.Clear();
        std::vector<BundleFile> files;
        for (const std::string& name : c.names)
            files.push_back(HeroFile(HeroBundle(), name));
        // The counter gives each case a URL of its own.
        testsupport::ScriptedWWW* request = FinishedRequest(BundleStream(files), kUrl + std::to_string(++url));
        AssetBundle* bundle = GetAssetBundleFromWebRequest(*request);
        EXPECT_EQ(bundle != nullptr, c.accepted);
        EXPECT_EQ(m_Log.Contains(kNotAnAssetBundleError), !c.accepted);
        // "BuildPlayer-Level" appears in two cases, so the first bundle has to close its file or
        // the second would be refused for an open file instead of being judged by its name.
        if (bundle != nullptr)
            UnloadAssetBundleFiles(*bundle, true);
    }
    // A stream without files.
    m_Log.Clear();
    WebStreamBody empty = BuildWebStreamBody({});
    EXPECT_EQ(GetAssetBundleFromWebRequest(*FinishedRequest(WriteWebStream(empty, {}), kUrl)), nullptr);
    EXPECT_TRUE(m_Log.Contains(kNotAnAssetBundleError));
}

TEST_F(AssetBundleTest, ASecondBundleWithAnOpenFileIsRefused)
{
    ASSERT_NE(OpenHero(), nullptr);
    // The clashing file comes second, so the last check shows that the harmless "CAB-other" before
    // it is not left open either.
    AssetBundle* second = GetAssetBundleFromWebRequest(
        *FinishedRequest(BundleStream({PlainFile("CAB-other"), PlainFile(kMainFile)}), "http://127.0.0.1/copy"));
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(m_Log.Contains("The asset bundle 'http://127.0.0.1/copy' can't be loaded because another asset bundle "
                               "with the same files are already loaded"));
    EXPECT_FALSE(IsFileOpen("CAB-other"));
}

TEST_F(AssetBundleTest, AFileThatCannotBeOpenedClosesTheFilesOpenedBeforeIt)
{
    BundleFile wrongVersion = PlainFile("CAB-second");
    wrongVersion.description.engineVersion = "3.5.0f1";
    BundleFile wrongTarget = PlainFile("CAB-second");
    wrongTarget.description.targetPlatform = 5;
    for (const BundleFile& bad : {wrongVersion, wrongTarget})
    {
        m_Log.Clear();
        // The good hero file comes first and the bad one second, so the failure happens with one
        // file already opened. That file has to be closed again.
        AssetBundle* bundle = GetAssetBundleFromWebRequest(*FinishedRequest(BundleStream({HeroFile(), bad}), kUrl));
        EXPECT_EQ(bundle, nullptr);
        EXPECT_TRUE(m_Log.Contains("The asset bundle 'http://127.0.0.1/hero.zelvo3d' can't be loaded because it was "
                                   "not built with the right version or build target."));
        EXPECT_FALSE(IsFileOpen(kMainFile));
    }
    // So a good bundle with the same first file opens afterwards.
    m_Log.Clear();
    // A file left open by the failed attempts would show here as an "already loaded" refusal.
    EXPECT_NE(OpenHero(), nullptr);
    EXPECT_FALSE(m_Log.Contains("already loaded"));
}

TEST_F(AssetBundleTest, WithoutABundleObjectANewOneIsMadeAndRefusedByTheRuntimeCheck)
{
    // The file's only object is a texture, so a bundle object is created in its place, and that
    // one does not pass the runtime check.
    AssetBundle* bundle = GetAssetBundleFromWebRequest(*FinishedRequest(BundleStream({PlainFile("CAB-x")}), kUrl));
    EXPECT_EQ(bundle, nullptr);
    EXPECT_TRUE(m_Log.Contains("The asset bundle 'http://127.0.0.1/hero.zelvo3d' could not be loaded because it is "
                               "not compatible with this newer version of the Zelvo runtime. Rebuild the AssetBundle "
                               "to fix this error."));
    EXPECT_FALSE(IsFileOpen("CAB-x"));
    // The count covers the bundle made for this attempt: a refusal has to delete it as well as
    // close the file.
    EXPECT_EQ(Object::FindInstanceIDsOfType(kAssetBundleClassID, nullptr, false), 0);
}

TEST_F(AssetBundleTest, CompatibilityChecksScriptsThenClassesThenTheRuntime)
{
    // The lookup is process-wide, unlike the fixture's members, so the test takes it out again at
    // its end.
    SetPlayerScriptLookup(FindTestScript);
    BuildSettings* settings = static_cast<BuildSettings*>(
        Object::CreateByClassID(kBuildSettingsClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Only classes listed here can mismatch. Class 999 in the cases below is absent, so its hash
    // is ignored.
    settings->runtimeClassHashes = {{kMaterialClassID, 0xAAAA}, {kTexture2DClassID, 0xBBBB}};
    SetManagerInContext(ManagerContext::kBuildSettings, settings);

    struct Case
    {
        const char* label;
        std::vector<AssetBundleScriptInfo> scripts;
        std::vector<std::pair<int32_t, uint32_t>> classes;
        uint32_t runtime;
        size_t warnings;
        const char* error;   // null: loads
    };
    // Despite three entries only two can warn: the player has no "Unknown" script, so there is no
    // hash to compare.
    const std::vector<AssetBundleScriptInfo> twoMismatches = {
        {"Player", "Game", "GameScripts.dll", 0x1}, {"Enemy", "", "GameScripts.dll", 0x2},
        {"Unknown", "", "GameScripts.dll", 0x3}};
    // Each failing case also breaks the later checks, which fixes the order. "scripts" has a bad
    // material hash and runtime 0 as well, yet logs only its two script warnings and the script
    // error. "classes" also has runtime 0 but stops at the class error.
    const Case cases[] = {
        {"matching", {{"Player", "Game", "x", 0x11111111}, {"Unknown", "", "x", 7}}, {{kMaterialClassID, 0xAAAA}, {999, 5}}, 1,
         0, nullptr},
        {"scripts", twoMismatches, {{kMaterialClassID, 0x1}}, 0, 2, "references scripts that are not compatible"},
        {"classes", {}, {{kMaterialClassID, 0x1}, {kTexture2DClassID, 0xBBBB}, {999, 5}}, 0, 1,
         "contains run-time classes of incompatible version"},
        {"runtime", {}, {}, 0, 0, "not compatible with this newer version"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_Log.Clear();
        StoredBundle stored = HeroBundle();
        stored.scripts = c.scripts;
        stored.classes = c.classes;
        stored.runtimeCompatibility = c.runtime;
        AssetBundle* bundle = GetAssetBundleFromWebRequest(*FinishedRequest(BundleStream({HeroFile(stored)}), kUrl));
        EXPECT_EQ(m_Log.CountContaining("serialization hash does not match"), c.warnings);
        if (c.error == nullptr)
        {
            ASSERT_NE(bundle, nullptr);
            EXPECT_EQ(m_Log.Count(), 0u);
            UnloadAssetBundleFiles(*bundle, true);
            continue;
        }
        EXPECT_EQ(bundle, nullptr);
        EXPECT_EQ(m_Log.CountContaining(c.error), 1u);
        // One warning per mismatch plus a single final error: three messages for "scripts", two
        // for "classes", one for "runtime". An error from a later check would raise the count.
        EXPECT_EQ(m_Log.Count(), c.warnings + 1);
        EXPECT_FALSE(IsFileOpen(kMainFile));
    }
    m_Log.Clear();
    StoredBundle stored = HeroBundle();
    // The loop only counts warnings; this checks their text. The namespace and its dot appear only
    // when there is a namespace, and hashes are padded to eight hex digits, so 0x1 reads 00000001.
    stored.scripts = twoMismatches;
    GetAssetBundleFromWebRequest(*FinishedRequest(BundleStream({HeroFile(stored)}), kUrl));
    EXPECT_TRUE(m_Log.Contains("AssetBundle loading failed because the Game.Player script serialization hash does not "
                               "match. Supported: 11111111, loading: 00000001\n"));
    EXPECT_TRUE(m_Log.Contains("AssetBundle loading failed because the Enemy script serialization hash does not "
                               "match. Supported: 22222222, loading: 00000002\n"));
    SetPlayerScriptLookup(nullptr);
}

TEST_F(AssetBundleTest, UnloadingKeepsOrDeletesTheLoadedAssetsAndClosesTheFiles)
{
    for (bool unloadAll : {false, true})
    {
        SCOPED_TRACE(unloadAll ? "unload all" : "keep loaded");
        testsupport::ScriptedWWW* request = FinishedRequest(BundleStream({HeroFile()}), kUrl);
        AssetBundle* bundle = GetAssetBundleFromWebRequest(*request);
        ASSERT_NE(bundle, nullptr);
        // The IDs are saved now, because the bundle pointer, and possibly the texture pointer, is
        // dead after the unload.
        const int32_t bundleID = bundle->GetInstanceID();
        Object* texture = bundle->LoadNamedAsset("stone", TextureProxy::StaticClass());
        ASSERT_NE(texture, nullptr);
        const int32_t textureID = texture->GetInstanceID();

        UnloadAssetBundleFiles(*bundle, unloadAll);
        EXPECT_FALSE(IsAlive(bundleID));
        EXPECT_FALSE(IsFileOpen(kMainFile));
        EXPECT_EQ(IsAlive(textureID), !unloadAll);
        FileAndLocalID stored;
        // Holds in both modes: a texture that was kept is still alive, but it no longer leads back
        // to a file.
        EXPECT_FALSE(GetPersistentManager()->InstanceIDToFileAndLocalID(textureID, stored));

        // The same finished request opens its files again into a new bundle.
        AssetBundle* again = GetAssetBundleFromWebRequest(*request);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(IsFileOpen(kMainFile));
        // The old IDs were forgotten with the file, so the same stored texture comes back under a
        // new ID, even while the kept one still exists.
        EXPECT_NE(again->LoadNamedAsset("stone", TextureProxy::StaticClass())->GetInstanceID(), textureID);
        UnloadAssetBundleFiles(*again, true);
        // A kept texture is out of reach of the second unload, since it is no longer bound to the
        // file, so it is deleted by hand.
        if (!unloadAll)
            DeleteObject(Object::IDToPointer(textureID));
    }
    EXPECT_EQ(m_Log.Count(), 0u);

    // A bundle made from code has no files to unload.
    AssetBundle* loose = static_cast<AssetBundle*>(
        Object::CreateByClassID(kAssetBundleClassID, 0, kMemBaseObject, kCreateObjectDefault));
    UnloadAssetBundleFiles(*loose, true);
    EXPECT_TRUE(m_Log.Contains(kBundleAlreadyUnloadedError));
    EXPECT_TRUE(IsAlive(loose->GetInstanceID()));
}

TEST_F(AssetBundleTest, ABundleIsNotOpenedWhileItsDownloadStillRuns)
{
    // Level 0 is the bundle file; level 1 a large file that arrives later.
    BundleFile large = PlainFile("CAB-large");
    large.description.objects[0].data.resize(300000, 0x5a);
    std::vector<BundleFile> files = {HeroFile(), large};
    std::vector<WebStreamFile> streamFiles;
    for (const BundleFile& file : files)
        streamFiles.push_back(WebStreamFile{file.name, BuildSerializedFile(file.description)});
    WebStreamBody body = BuildWebStreamBody(streamFiles);
    WebStreamWriterOptions options;
    options.compressed = false;
    // Each level ends where a file ends in the body. With one level required, the request can
    // report done once the hero file is there, although the stream is not finished.
    options.levels = {{0, (uint32_t)body.fileEnds[0]}, {0, (uint32_t)body.fileEnds[1]}};
    options.levelsRequired = 1;
    std::vector<uint8_t> stream = WriteWebStream(body, options);

    testsupport::ScriptedWWW* request = m_Requests.Create(kUrl);
    m_Created.push_back(request);
    // All the bytes go in, but they are not marked as the end, so the download still counts as
    // running.
    request->Deliver(stream, 0, stream.size(), false);
    StreamDownload& download = *request->GetStreamDownload();
    // Waits until the decoder has produced the whole first file; the update after it brings the
    // request's state up to date.
    ASSERT_TRUE(download.WaitForDecoder(body.fileEnds[0], 20.0));
    UpdateStreamingDownloads();
    // Makes sure the null below comes from the running download and not from an unfinished
    // request. The refusal is silent, because the caller may simply ask again later.
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(GetAssetBundleFromWebRequest(*request), nullptr);
    EXPECT_EQ(m_Log.Count(), 0u);

    // Everything received: the decoder may still be on its last step, which the bundle waits for.
    request->Deliver(stream, stream.size(), stream.size(), true);
    EXPECT_NE(GetAssetBundleFromWebRequest(*request), nullptr);
}

TEST_F(AssetBundleTest, ABundleDownloadedFromTheLoopbackServerOpensOnceTheDownloadEnds)
{
    std::vector<uint8_t> stream = BundleStream({HeroFile()});
    testsupport::LoopbackServer server;
    // The server stops halfway through the body, and chunked framing announces no total length, so
    // the client cannot tell from the headers how much is still to come.
    server.route("GET", "/hero.zelvo3d", {testsupport::LoopbackReply::text(200, std::string(stream.begin(), stream.end()))
                                              .chunkedFraming()
                                              .heldAfter(stream.size() / 2)});
    WWW* request = new CurlWWW(server.url("/hero.zelvo3d"), nullptr, -1, {}, false, 0, 0);
    // Waits for the first half to arrive, so the request is checked in the middle of its body and
    // not before the reply began.
    ASSERT_TRUE(testsupport::WaitFor([&] { return request->GetSize() >= stream.size() / 2; }));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(GetAssetBundleFromWebRequest(*request), nullptr);

    // Has to come before BlockUntilDone, which would otherwise wait for a half that is never sent.
    server.releaseHeldReplies();
    request->BlockUntilDone();
    ASSERT_EQ(request->GetError(), "");
    AssetBundle* bundle = GetAssetBundleFromWebRequest(*request);
    ASSERT_NE(bundle, nullptr) << (m_Log.Count() ? m_Log.Messages()[0] : "");
    EXPECT_EQ(bundle->GetStreamDownload(), request->GetStreamDownload());
    Object* texture = bundle->LoadNamedAsset("stone", TextureProxy::StaticClass());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetInstanceID(), IdOf(kTextureLocal));
    EXPECT_EQ(m_Log.Count(), 0u);
    // Made with new and not entered in m_Created, so the test gives up its own reference. The open
    // bundle is left to the fixture.
    request->Release();
}

TEST_F(AssetBundleTest, StreamsWrittenToTheDiskCacheAreRefused)
{
    testsupport::TempDirectory folders;
    // The cache folder and the disk streams have to be in place before the download is created, so
    // that its files go to the cache and not to memory.
    SetUserFoldersRoot(folders.Path());
    GetBundleCacheManager().SetCache("Shared", INT64_MAX);
    InstallDiskCacheStreams();
    StreamDownload* download = new StreamDownload(kUrl, 1, 0);
    download->Retain();
    std::vector<uint8_t> stream = BundleStream({HeroFile()});
    QueueDownloadedBytes(*download, stream.data(), stream.size(), true);
    WaitForDownload(*download);
    // The download itself must succeed; otherwise the null below could come from a failed stream
    // instead of from where its files were written.
    ASSERT_FALSE(download->IsFailed()) << download->GetError();

    EXPECT_EQ(LoadAssetBundleFromDownload(download, kUrl, true), nullptr);
    EXPECT_TRUE(m_Log.Contains("can't be loaded because its files were written to the download cache"));
    EXPECT_FALSE(IsFileOpen(kMainFile));
    download->Release();
    // Stops the cache before the temporary directory, a local of this test, is removed at the end
    // of the scope.
    GetBundleCacheManager().GetCurrentCache().Stop();
}

TEST_F(AssetBundleTest, CorruptBundleObjectsAreRefusedAndOutOfRangeSlicesSkipped)
{
    // Every bundle object whose read does not end exactly at its stored size is
    // refused, also when its last word still reads as a loadable runtime.
    StoredBundle stored = HeroBundle();
    std::vector<uint8_t> good = StoredAssetBundleEntry(kBundleLocal, stored).data;
    // The name takes 4 bytes of length and 6 of text, padded from 10 to 12.
    const size_t preloadCount = 12;                       // after the aligned name "bundle"
    // Skips the 4-byte count and three preload entries of 8 bytes each: 12 + 4 + 24 = 40. Both
    // offsets hold only for this name and this table.
    const size_t containerCount = preloadCount + 4 + 3 * 8;
    auto withCount = [&](size_t offset, uint32_t count) {
        std::vector<uint8_t> data = good;
        memcpy(data.data() + offset, &count, 4);
        return data;
    };
    std::vector<uint8_t> cutShort(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> trailing = good;
    // Two extra words of 1. The last word then still reads as runtime 1, which the compatibility
    // test accepts, so only the size comparison can catch this case.
    trailing.insert(trailing.end(), {1, 0, 0, 0, 1, 0, 0, 0});
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"preload count past the bytes", withCount(preloadCount, 0x7fffffff)},
        {"container count past the bytes", withCount(containerCount, 0x7fffffff)},
        {"cut short", cutShort},
        {"bytes left after the last field", trailing},
        {"preload count one short", withCount(preloadCount, 2)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        m_Log.Clear();
        BundleFile file = HeroFile(stored);
        file.description.objects[0].data = c.second;
        EXPECT_EQ(GetAssetBundleFromWebRequest(*FinishedRequest(BundleStream({file}), kUrl)), nullptr);
        EXPECT_TRUE(m_Log.Contains("The asset bundle 'http://127.0.0.1/hero.zelvo3d' could not be loaded because its "
                                   "bundle object is corrupt."));
        EXPECT_FALSE(IsFileOpen(kMainFile));
    }

    // The preload table has indices 0 to 2. "odd" covers -5 to 94, so just those three are real,
    // while "late" covers 7 and 8 and has none. Bad slices do not make the bundle corrupt, and the
    // assets themselves still load.
    stored.container = {{"odd", -5, 100, kTextureLocal}, {"late", 7, 2, kMaterialLocal}};
    stored.mainAsset = {"", 2, 1000000, kTextureLocal};
    AssetBundle* bundle = GetAssetBundleFromWebRequest(*FinishedRequest(BundleStream({HeroFile(stored)}), kUrl));
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->LoadNamedAsset("odd", TextureProxy::StaticClass()), nullptr);
    // The material sits at index 0, so the valid part of the "odd" slice was loaded and the slice
    // was not dropped as a whole.
    EXPECT_TRUE(IsAlive(IdOf(kMaterialLocal)));
    EXPECT_NE(bundle->LoadNamedAsset("late", MaterialProxy::StaticClass()), nullptr);
    EXPECT_NE(bundle->LoadMainAsset(), nullptr);
}
