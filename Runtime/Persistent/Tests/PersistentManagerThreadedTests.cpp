#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "Platform/Managed/Collector.h"
#include "Platform/Managed/SafePoint.h"

#include "Runtime/Core/Thread.h"
#include "Runtime/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Persistent/LoadProgress.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/SerializedFile.h"
#include "Runtime/Persistent/Tests/PersistentTestEnvironment.h"

namespace persistentmanagerthreadedtests_detail
{
// Each reading advances one millisecond.
double gFakeNow = 0.0;
int gClockReads = 0;
double FakeClock()
{
    ++gClockReads;
    gFakeNow += 0.001;
    return gFakeNow;
}

struct LoadJob
{
    PersistentManager* manager = nullptr;
    std::string path;
    std::vector<int32_t> instanceIDs;
    float progressValue = 0.0f;
    LoadProgress progress;
    std::atomic<bool> done{false};
};

// What the background loading thread does for a shared-assets file.
void* LoadFileAndWaitForIntegration(void* userData)
{
    LoadJob& job = *static_cast<LoadJob*>(userData);
    job.manager->LoadFileThreaded(job.path, nullptr, job.instanceIDs, -1, false, &job.progress);
    job.manager->WaitForIntegration();
    job.done.store(true);
    return nullptr;
}

// Holds a loading-thread read inside the object's threaded awake until released.
std::promise<void>* gEnteredThreadedAwake = nullptr;
std::shared_future<void> gReleaseThreadedAwake;
void BlockInThreadedAwake(TestAsset&)
{
    gEnteredThreadedAwake->set_value();
    gReleaseThreadedAwake.wait();
}

struct SingleLoad
{
    PersistentManager* manager;
    int32_t instanceID;
};
void* LoadOneObjectThreaded(void* userData)
{
    SingleLoad& load = *static_cast<SingleLoad*>(userData);
    load.manager->LoadObjectThreaded(load.instanceID);
    return nullptr;
}

// What each read resolved its reference to, through the thread-safe lookup.
std::vector<std::pair<TestAsset*, Object*>> gResolvedDuringRead;
void ResolveReferenceDuringRead(TestAsset& asset)
{
    gResolvedDuringRead.emplace_back(&asset, InstanceIDToObjectThreadSafe(asset.m_Reference));
}

SerializedFileDescription AssetFile(int count)
{
    SerializedFileDescription d;
    for (int i = 1; i <= count; ++i)
        d.objects.push_back(TestAssetEntry(i, i * 10, "asset" + std::to_string(i)));
    return d;
}
}

using namespace persistentmanagerthreadedtests_detail;

TEST_F(PersistentManagerTest, LoadingThreadObjectsArriveAcrossFramesWithinTheBudget)
{
    // The clock advances 1 ms per reading, taken at the start of a frame and after each
    // object, and the first object always goes through: a budget of 0 lets one object in
    // per frame, 2.5 ms three. A frame also ends at once when the waiting loading thread
    // holds the integration lock as the frame tries it; such a frame makes no reading after
    // its last object, which is how the test tells it apart without depending on timing.
    struct Case
    {
        float budget;
        size_t perFullFrame;
    };
    const Case cases[] = {{0.0f, 1}, {0.0025f, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.budget);
        PersistentManager& pm = *GetPersistentManager();
        pm.SetTimeSinceStartupFunction(FakeClock);
        TestAsset::AwakeLog().clear();
        LoadJob job;
        job.manager = &pm;
        job.path = WriteFile("shared" + std::to_string(c.perFullFrame), AssetFile(8));
        job.progress.target = &job.progressValue;

        Thread loader;
        ASSERT_TRUE(loader.Run(LoadFileAndWaitForIntegration, &job));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!job.done.load() && std::chrono::steady_clock::now() < deadline)
        {
            const size_t before = TestAsset::AwakeLog().size();
            const int readsBefore = gClockReads;
            pm.IntegrateThreadedObjects(c.budget);
            const size_t arrived = TestAsset::AwakeLog().size() - before;
            if (arrived == 0)
                continue;
            const size_t reads = static_cast<size_t>(gClockReads - readsBefore);
            const bool cutShort = reads == arrived;
            ASSERT_TRUE(cutShort || reads == arrived + 1) << reads << " readings for " << arrived;
            const size_t pendingBefore = 8 - before;
            if (cutShort)
                EXPECT_LE(arrived, c.perFullFrame);
            else
                EXPECT_EQ(arrived, std::min(c.perFullFrame, pendingBefore));
        }
        loader.WaitForExit();
        ASSERT_TRUE(job.done.load());
        EXPECT_FLOAT_EQ(job.progressValue, 1.0f);
        EXPECT_EQ(job.progress.total, 8.0f);
        ASSERT_EQ(job.instanceIDs.size(), 8u);
        ASSERT_EQ(TestAsset::AwakeLog().size(), 8u);
        for (size_t i = 0; i < job.instanceIDs.size(); ++i)
        {
            TestAsset* asset = static_cast<TestAsset*>(Object::IDToPointer(job.instanceIDs[i]));
            ASSERT_NE(asset, nullptr);
            EXPECT_EQ(asset->m_Value, static_cast<int>(i + 1) * 10);
            EXPECT_TRUE(asset->IsPersistent());
            EXPECT_EQ(TestAsset::AwakeLog()[i].instanceID, job.instanceIDs[i]);
            EXPECT_EQ(TestAsset::AwakeLog()[i].mode, 3);
        }
        EXPECT_FALSE(pm.HasObjectsToIntegrate());
    }
    EXPECT_EQ(TestAsset::s_ThreadedAwakeCount.load(), 16);
}

TEST_F(PersistentManagerTest, PendingObjectsStayOutOfTheObjectTableUntilTakenOver)
{
    PersistentManager& pm = *GetPersistentManager();
    std::string path = WriteFile("pending.assets", AssetFile(3));
    int32_t id = pm.InstanceIDForPathAndLocalID(path, 2);

    Object* read = pm.LoadObjectThreaded(id);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(pm.LoadObjectThreaded(id), read);
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    EXPECT_EQ(pm.FindThreadLoadedObject(id), read);
    EXPECT_TRUE(pm.IsThreadLoadPending(id));
    EXPECT_TRUE(pm.IsObjectAvailable(id));

    // No loading thread is waiting, so the frame integrates nothing.
    pm.IntegrateThreadedObjects(10.0f);
    EXPECT_TRUE(pm.HasObjectsToIntegrate());
    EXPECT_TRUE(TestAsset::AwakeLog().empty());

    // Resolving it on the main thread takes the read object over instead of reading again.
    EXPECT_EQ(ResolveInstanceID(id), read);
    EXPECT_EQ(Object::IDToPointer(id), read);
    ASSERT_EQ(TestAsset::AwakeLog().size(), 1u);
    EXPECT_EQ(TestAsset::AwakeLog()[0].mode, 3);
    EXPECT_FALSE(pm.HasObjectsToIntegrate());
    EXPECT_EQ(pm.TakeThreadLoadedObject(id), nullptr);
    EXPECT_EQ(TestAsset::s_ThreadedAwakeCount.load(), 1);
}

TEST_F(PersistentManagerTest, BatchesSkipLoadedPendingAndUnknownIDsButStepForEach)
{
    PersistentManager& pm = *GetPersistentManager();
    std::string path = WriteFile("batch.assets", AssetFile(5));
    int32_t inTable = pm.InstanceIDForPathAndLocalID(path, 1);
    int32_t pending = pm.InstanceIDForPathAndLocalID(path, 2);
    int32_t fresh = pm.InstanceIDForPathAndLocalID(path, 3);
    int32_t missing = pm.InstanceIDForPathAndLocalID(path, 40);
    int32_t bound = pm.InstanceIDForPathAndLocalID(path, 5);
    ASSERT_NE(ResolveInstanceID(inTable), nullptr);
    ASSERT_NE(pm.LoadObjectThreaded(pending), nullptr);
    TestAsset::s_ThreadedAwakeCount = 0;

    const int32_t ids[] = {0, inTable, pending, fresh, fresh, missing, 12345};
    LoadProgress progress;
    progress.AddItems(7);
    pm.LoadObjectsThreaded(ids, 7, &progress);
    EXPECT_EQ(progress.done, 7.0f);
    EXPECT_EQ(TestAsset::s_ThreadedAwakeCount.load(), 1);
    EXPECT_NE(pm.FindThreadLoadedObject(fresh), nullptr);
    // A local ID the file lacks still completes an entry, without an object.
    EXPECT_TRUE(pm.IsThreadLoadPending(missing));
    EXPECT_EQ(pm.FindThreadLoadedObject(missing), nullptr);

    // A whole-file batch reads what is neither live nor pending: an ID bound
    // before it but never loaded, and one it hands out itself.
    TestAsset::s_ThreadedAwakeCount = 0;
    std::vector<int32_t> fileIDs;
    ASSERT_FALSE(pm.LoadFileThreaded(path, nullptr, fileIDs, -1, false, nullptr));
    ASSERT_EQ(fileIDs.size(), 5u);
    EXPECT_EQ(fileIDs[0] | fileIDs[1] | fileIDs[2], 0);
    EXPECT_GT(fileIDs[3], bound);
    EXPECT_EQ(fileIDs[4], bound);
    EXPECT_EQ(TestAsset::s_ThreadedAwakeCount.load(), 2);
    EXPECT_NE(pm.FindThreadLoadedObject(bound), nullptr);

    // A missing file reads nothing; a whole file reads its live objects only.
    std::vector<int32_t> out;
    EXPECT_TRUE(pm.LoadFileThreaded(m_Directory.File("none"), nullptr, out, -1, false, nullptr));
    SerializedFileDescription d = AssetFile(6);
    d.objects[2].isDestroyed = 1;
    std::string whole = WriteFile("whole.assets", d);
    LoadProgress wholeProgress;
    TestAsset::s_ThreadedAwakeCount = 0;
    EXPECT_FALSE(pm.LoadFileThreaded(whole, nullptr, out, -1, false, &wholeProgress));
    EXPECT_EQ(wholeProgress.total, 5.0f);
    EXPECT_EQ(wholeProgress.done, 5.0f);
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(TestAsset::s_ThreadedAwakeCount.load(), 5);
    // The pending objects are left for the manager's destruction to free.
}

TEST_F(PersistentManagerTest, LevelFileReadWithTheRangeIsExtractedIntoAQueue)
{
    PersistentManager& pm = *GetPersistentManager();
    SerializedFileDescription d;
    d.objects.push_back(TestAssetEntry(2, 1, "a", LocalFileReference{0, 5}));
    d.objects.push_back(TestAssetEntry(5, 2, "b", LocalFileReference{0, 2}));
    d.objects.push_back(TestAssetEntry(0x7FFFFFF0, 3, "far", LocalFileReference{0, 2}));
    std::string path = WriteFile("level0", d);
    pm.InstanceIDForPathAndLocalID("elsewhere", 1);

    const int32_t locals[] = {2, 5};
    std::vector<int32_t> ids;
    ASSERT_FALSE(pm.LoadFileThreaded(path, locals, ids, 2, true, nullptr));
    ASSERT_EQ(ids.size(), 2u);
    // The range starts after the last handed-out ID (2).
    EXPECT_EQ(ids[0], 4 + 4);
    EXPECT_EQ(ids[1], 4 + 10);
    FileAndLocalID pair;
    EXPECT_FALSE(pm.InstanceIDToFileAndLocalID(ids[0], pair));
    // The next ordinary ID comes after the range.
    EXPECT_EQ(pm.InstanceIDForPathAndLocalID("elsewhere", 2), 16);

    // A local ID so large that the range would pass the largest ID: the maps are used.
    const int32_t farLocal[] = {0x7FFFFFF0};
    std::vector<int32_t> farIDs;
    ASSERT_FALSE(pm.LoadFileThreaded(path, farLocal, farIDs, 1, true, nullptr));
    ASSERT_EQ(farIDs.size(), 1u);
    EXPECT_GT(farIDs[0], 16);
    ASSERT_TRUE(pm.InstanceIDToFileAndLocalID(farIDs[0], pair));
    EXPECT_EQ(pair.localID, 0x7FFFFFF0);

    AwakeFromLoadQueue queue;
    pm.ExtractThreadLoadedObjects(queue);
    EXPECT_FALSE(pm.HasObjectsToIntegrate());
    EXPECT_EQ(queue.GetSize(), 3u);
    EXPECT_EQ(Object::IDToPointer(ids[0]), nullptr);
    queue.RegisterInObjectTable();
    pm.AwakeQueuedObjects(queue);
    TestAsset* a = static_cast<TestAsset*>(Object::IDToPointer(ids[0]));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->IsPersistent());
    EXPECT_EQ(a->m_Reference, ids[1]);
    EXPECT_EQ(static_cast<TestAsset*>(Object::IDToPointer(ids[1]))->m_Reference, ids[0]);
    ASSERT_EQ(TestAsset::AwakeLog().size(), 3u);
    EXPECT_EQ(TestAsset::AwakeLog()[0].instanceID, ids[0]);
    EXPECT_EQ(TestAsset::AwakeLog()[2].mode, 3);
}

// A level whose local IDs are too large for the range, read again while its
// first copy is still loaded: the second copy must get IDs of its own, or its
// objects lose their table slots to the first copy's and are never freed.
TEST_F(PersistentManagerTest, ALevelReadAgainOutsideTheRangeGetsIDsOfItsOwn)
{
    PersistentManager& pm = *GetPersistentManager();
    SerializedFileDescription d;
    d.objects.push_back(TestAssetEntry(2, 1, "near", LocalFileReference{0, 0x7FFFFFF0}));
    d.objects.push_back(TestAssetEntry(0x7FFFFFF0, 2, "far", LocalFileReference{0, 2}));
    std::string path = WriteFile("level0", d);
    const int32_t locals[] = {2, 0x7FFFFFF0};

    auto loadLevel = [&](std::vector<int32_t>& ids) {
        ASSERT_FALSE(pm.LoadFileThreaded(path, locals, ids, 2, true, nullptr));
        ASSERT_EQ(ids.size(), 2u);
        AwakeFromLoadQueue queue;
        pm.ExtractThreadLoadedObjects(queue);
        ASSERT_EQ(queue.GetSize(), 2u);
        queue.RegisterInObjectTable();
        pm.AwakeQueuedObjects(queue);
    };
    std::vector<int32_t> first;
    loadLevel(first);
    TestAsset* firstNear = static_cast<TestAsset*>(Object::IDToPointer(first[0]));
    TestAsset* firstFar = static_cast<TestAsset*>(Object::IDToPointer(first[1]));
    ASSERT_NE(firstNear, nullptr);
    ASSERT_NE(firstFar, nullptr);

    std::vector<int32_t> second;
    loadLevel(second);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(second[i], first[i]);
        EXPECT_EQ(Object::IDToPointer(first[i]), i == 0 ? firstNear : firstFar);
    }
    TestAsset* secondNear = static_cast<TestAsset*>(Object::IDToPointer(second[0]));
    TestAsset* secondFar = static_cast<TestAsset*>(Object::IDToPointer(second[1]));
    ASSERT_NE(secondNear, nullptr);
    ASSERT_NE(secondFar, nullptr);
    EXPECT_EQ(secondNear->m_Name, "near");
    EXPECT_EQ(secondFar->m_Name, "far");
    // The copies reference each other, not the first read's objects.
    EXPECT_EQ(secondNear->m_Reference, second[1]);
    EXPECT_EQ(secondFar->m_Reference, second[0]);
    FileAndLocalID pair;
    ASSERT_TRUE(pm.InstanceIDToFileAndLocalID(second[1], pair));
    EXPECT_EQ(pair.localID, 0x7FFFFFF0);
}

TEST_F(PersistentManagerTest, IntegrateAllThreadedObjectsAwakesInBucketOrder)
{
    PersistentManager& pm = *GetPersistentManager();
    SerializedFileDescription d;
    d.objects.push_back(TestAssetEntry(1, 1, "component", {}, kTestComponentClassID));
    d.objects.push_back(TestAssetEntry(2, 2, "asset", {}, kTestAssetClassID));
    d.objects.push_back(TestAssetEntry(3, 3, "manager", {}, kTestManagerClassID));
    std::string path = WriteFile("mixed.assets", d);
    std::vector<int32_t> ids;
    ASSERT_FALSE(pm.LoadFileThreaded(path, nullptr, ids, -1, false, nullptr));
    pm.IntegrateAllThreadedObjects();
    ASSERT_EQ(TestAsset::AwakeLog().size(), 3u);
    EXPECT_EQ(TestAsset::AwakeLog()[0].instanceID, ids[2]);
    EXPECT_EQ(TestAsset::AwakeLog()[1].instanceID, ids[1]);
    EXPECT_EQ(TestAsset::AwakeLog()[2].instanceID, ids[0]);
    for (int32_t id : ids)
        EXPECT_NE(Object::IDToPointer(id), nullptr);
}

// One object read on a loading thread that stops inside its threaded awake until released.
class BlockedThreadedLoad
{
public:
    BlockedThreadedLoad(const std::string& path, void (*onAwake)(TestAsset&))
        : m_Manager(*GetPersistentManager()), m_Load{&m_Manager, m_Manager.InstanceIDForPathAndLocalID(path, 1)}
    {
        gEnteredThreadedAwake = &m_Entered;
        gReleaseThreadedAwake = m_Release.get_future().share();
        TestAsset::s_OnAwakeThreaded = onAwake;
    }
    // True once the read has stopped in the awake.
    bool Start()
    {
        return m_Loader.Run(LoadOneObjectThreaded, &m_Load) &&
               m_Entered.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    }
    void Finish()
    {
        m_Release.set_value();
        m_Loader.WaitForExit();
    }
    int32_t GetInstanceID() const { return m_Load.instanceID; }

private:
    PersistentManager& m_Manager;
    SingleLoad m_Load;
    std::promise<void> m_Entered;
    std::promise<void> m_Release;
    Thread m_Loader;
};

TEST_F(PersistentManagerTest, AnObjectStillBeingReadIsNotTakenOver)
{
    PersistentManager& pm = *GetPersistentManager();
    BlockedThreadedLoad blocked(WriteFile("slow.assets", AssetFile(1)), BlockInThreadedAwake);
    SingleLoad load{&pm, blocked.GetInstanceID()};
    ASSERT_TRUE(blocked.Start());
    EXPECT_TRUE(pm.HasObjectsToIntegrate());
    EXPECT_EQ(pm.TakeThreadLoadedObject(load.instanceID), nullptr);
    EXPECT_TRUE(LogContains("Internal thread activation error. Activating object that has not been fully thread loaded."));
    EXPECT_EQ(Object::IDToPointer(load.instanceID), nullptr);

    blocked.Finish();
    Object* taken = pm.TakeThreadLoadedObject(load.instanceID);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(Object::IDToPointer(load.instanceID), taken);
}

TEST_F(PersistentManagerTest, CyclicReferencesResolveDuringALoadingThreadRead)
{
    // A refers to B and B back to A; each read resolves its reference at once, so
    // reading A reads B, and B meets A while A is still being read.
    PersistentManager& pm = *GetPersistentManager();
    SerializedFileDescription d;
    d.objects.push_back(TestAssetEntry(1, 10, "A", LocalFileReference{0, 2}));
    d.objects.push_back(TestAssetEntry(2, 20, "B", LocalFileReference{0, 1}));
    for (bool onLoadingThread : {false, true})
    {
        SCOPED_TRACE(onLoadingThread ? "loading thread" : "main thread");
        std::string path = WriteFile(onLoadingThread ? "cycle-thread" : "cycle-main", d);
        const int32_t idA = pm.InstanceIDForPathAndLocalID(path, 1);
        gResolvedDuringRead.clear();
        TestAsset::s_OnRead = ResolveReferenceDuringRead;
        SingleLoad load{&pm, idA};
        if (onLoadingThread)
        {
            Thread loader;
            ASSERT_TRUE(loader.Run(LoadOneObjectThreaded, &load));
            loader.WaitForExit();
        }
        else
        {
            ResolveInstanceID(idA);
        }
        TestAsset::s_OnRead = nullptr;
        pm.IntegrateAllThreadedObjects();

        TestAsset* a = static_cast<TestAsset*>(Object::IDToPointer(idA));
        ASSERT_NE(a, nullptr);
        TestAsset* b = static_cast<TestAsset*>(Object::IDToPointer(a->m_Reference));
        ASSERT_NE(b, nullptr);
        // B is read inside A's read, so it finishes first.
        ASSERT_EQ(gResolvedDuringRead.size(), 2u);
        EXPECT_EQ(gResolvedDuringRead[0], std::make_pair(b, static_cast<Object*>(a)));
        EXPECT_EQ(gResolvedDuringRead[1], std::make_pair(a, static_cast<Object*>(b)));
    }
}

TEST_F(PersistentManagerTest, LoadingThreadTakesAnObjectTheMainThreadLoadedMeanwhile)
{
    PersistentManager& pm = *GetPersistentManager();
    std::string path = WriteFile("raced.assets", AssetFile(2));
    const int32_t id = pm.InstanceIDForPathAndLocalID(path, 1);
    Object* mainThreadCopy = ResolveInstanceID(id);
    ASSERT_NE(mainThreadCopy, nullptr);

    // As if the loading thread had looked the ID up just before the main thread loaded it.
    struct Call
    {
        PersistentManager* manager;
        int32_t instanceID;
        Object* result;
    } call{&pm, id, nullptr};
    Thread loader;
    ASSERT_TRUE(loader.Run(
        [](void* userData) -> void* {
            Call& c = *static_cast<Call*>(userData);
            c.result = c.manager->LoadObjectThreaded(c.instanceID);
            return nullptr;
        },
        &call));
    loader.WaitForExit();
    EXPECT_EQ(call.result, mainThreadCopy);
    EXPECT_FALSE(pm.HasObjectsToIntegrate());
    EXPECT_EQ(TestAsset::s_ThreadedAwakeCount.load(), 0);
}

namespace persistentmanagerthreadedtests_detail
{
// Seen inside a loading-thread read: whether the read holds collections back, and whether one finished.
std::atomic<bool> gReadHeldCollections{false};
std::atomic<bool> gCollectedDuringRead{false};
std::atomic<bool> gCollectionDone{false};
void RecordReadScope(TestAsset& asset)
{
    gReadHeldCollections = managed::ObjectReadScope::IsInside();
    BlockInThreadedAwake(asset);
    gCollectedDuringRead = gCollectionDone.load();
}
}

TEST_F(PersistentManagerTest, CollectionsWaitForTheLoadingThreadsObjectRead)
{
    gCollectionDone = false;
    BlockedThreadedLoad blocked(WriteFile("scripted.assets", AssetFile(1)), RecordReadScope);
    ASSERT_TRUE(blocked.Start());
    std::thread collector([] {
        managed::Collector::Collect();
        gCollectionDone = true;
    });
    blocked.Finish();
    collector.join();
    EXPECT_TRUE(gReadHeldCollections);
    EXPECT_FALSE(gCollectedDuringRead);
    EXPECT_NE(GetPersistentManager()->TakeThreadLoadedObject(blocked.GetInstanceID()), nullptr);
}
