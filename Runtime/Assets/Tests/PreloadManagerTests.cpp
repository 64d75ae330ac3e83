/*
 * Drives a preload manager's queue from the test thread while its loading thread runs the
 * operations. Test operations and their callbacks write "run", "activate", "complete" and
 * "cleanup" events to one locked log, from which the tests read what happened and in which order.
 * A queued operation first runs on the loading thread, is then activated on the main thread if it
 * asks for that, and gets its completion callback in a service step. The test has to keep
 * servicing the manager for the main-thread parts to happen. Creators hold one reference to each
 * operation and must release it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Assets/Tests/AssetsTestSupport.h"
#include "Runtime/Assets/UnloadUnusedAssetsOperation.h"
#include "Runtime/Persistent/LoadProgress.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/TempDirectory.h"

using namespace assetstest;

namespace preloadmanagertests_detail
{
// What the operations did, on either thread, in order.
class EventLog
{
public:
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back(event);
    }
    std::vector<std::string> Events()
    {
        // The copy is made under the lock, so a caller can walk it while the loading thread goes
        // on adding events.
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events;
    }
    bool Has(const std::string& event)
    {
        // Searches a copy and compares whole strings. Events() takes the mutex itself, so it must
        // not be held here: std::mutex cannot be locked twice by one thread.
        for (const std::string& entry : Events())
            if (entry == event)
                return true;
        return false;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Events;
};

// An operation whose answers to the manager come from its options and whose steps go to the log.
// Progress stands at 0.5 after the loading-thread part, which tells an operation waiting for
// activation from a finished one at 1.0.
class TestOperation : public PreloadManagerOperation
{
public:
    // Tests fill this by position, so the order of the fields matters: {true, false, false} needs
    // a main-thread finish, is not immediate and may not be activated yet.
    struct Options
    {
        bool needsFinish = false;
        bool immediate = false;
        bool activationAllowed = true;
    };

    TestOperation(std::string name, EventLog& log, Options options) : m_Name(std::move(name)), m_Log(log), m_Options(options)
    {
        ++s_Live;
    }

    void RunOnLoadingThread() override
    {
        m_Log.Add("run " + m_Name);
        SetProgress(0.5f);
        // Completes here only if no main-thread part follows; otherwise IsComplete() stays false
        // until FinishOnMainThread().
        if (!m_Options.needsFinish)
            SetComplete(1.0f);
    }
    void FinishOnMainThread() override
    {
        m_Log.Add("activate " + m_Name);
        SetComplete(1.0f);
    }
    bool NeedsMainThreadFinish() const override { return m_Options.needsFinish; }
    bool RequiresImmediateCompletion() const override { return m_Options.immediate; }
    bool IsActivationAllowed() const override { return m_Options.activationAllowed; }
    void SetActivationAllowed(bool allowed) override { m_Options.activationAllowed = allowed; }

    // Counts existing operations across all tests of the process, so a test compares it with the
    // value it read at its start. Atomic because operations are handled on two threads.
    static inline std::atomic<int> s_Live{0};

protected:
    // Protected, so a test can neither delete an operation nor put one on the stack; it has to go
    // through Release().
    ~TestOperation() override { --s_Live; }

private:
    std::string m_Name;
    // Held by reference: the log has to outlive every operation that writes to it.
    EventLog& m_Log;
    Options m_Options;
};

// Reads objects on the loading thread and waits until the main thread has integrated them.
class ReadAheadOperation : public PreloadManagerOperation
{
public:
    explicit ReadAheadOperation(std::vector<int32_t> instanceIDs) : m_InstanceIDs(std::move(instanceIDs)) {}
    void RunOnLoadingThread() override
    {
        LoadProgress progress;
        GetPersistentManager()->LoadObjectsThreaded(m_InstanceIDs.data(), static_cast<int32_t>(m_InstanceIDs.size()),
                                                    &progress);
        // Completion is set only after this wait, so a test that sees IsComplete() can look the
        // objects up at once. The main thread must go on servicing the queue meanwhile, or the
        // wait does not end.
        GetPersistentManager()->WaitForIntegration();
        SetComplete(1.0f);
    }
    void FinishOnMainThread() override {}
    bool NeedsMainThreadFinish() const override { return false; }
    bool RequiresImmediateCompletion() const override { return false; }

private:
    std::vector<int32_t> m_InstanceIDs;
};

// The user data of both callbacks. It is passed as a raw pointer and must stay valid until the
// cleanup callback has run.
struct Completion
{
    EventLog* log;
    std::string name;
};

void OnComplete(Object*, void* userData)
{
    auto* completion = static_cast<Completion*>(userData);
    completion->log->Add("complete " + completion->name);
}

// Logged apart from "complete", because cleanup also runs for a callback that is dropped without
// completing.
void OnCleanup(void* userData)
{
    auto* completion = static_cast<Completion*>(userData);
    completion->log->Add("cleanup " + completion->name);
}

class PreloadManagerTest : public AssetsTest
{
protected:
    // The coroutine's object is kept by its hide flags, like a scene component would be.
    PreloadManagerTest() : m_Coroutine(NewAsset(kShaderClassID)) { m_Coroutine->SetHideFlags(4); }
    // Stops the thread while the log and the completions still exist, since operations and
    // callbacks use both. TearDown has already run by now, so m_Coroutine no longer points to a
    // live object.
    ~PreloadManagerTest() override { m_Manager.StopLoadingThread(); }

    // Queues an operation with a completion callback bound to the test's object; the test keeps the creator's reference.
    TestOperation* Queue(const std::string& name, int priority = 0, TestOperation::Options options = {})
    {
        auto* operation = new TestOperation(name, m_Log, options);
        // Priority and callback are set before queueing, because the loading thread may take the
        // operation as soon as it is in the queue.
        operation->SetQueuePriority(priority);
        // The operation keeps the raw address. With a unique_ptr per entry that address stays the
        // same when the vector grows.
        m_Completions.push_back(std::make_unique<Completion>(Completion{&m_Log, name}));
        operation->SetCompletionCallback(OnComplete, m_Coroutine, m_Completions.back().get(), OnCleanup);
        m_Manager.QueueOperation(operation);
        return operation;
    }

    // Services the queue the way frames do, until the condition holds (false after ten seconds).
    bool ServiceUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first step, so one that already holds causes no
        // service step. The deadline turns a hang into a failed assertion.
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_Manager.UpdatePreloading();
            std::this_thread::yield();
        }
        return true;
    }

    // Keeps the order in which operations ran and leaves out the other events. rfind with position
    // 0 can match only at the start of the string, so it is a prefix test.
    std::vector<std::string> RunEvents()
    {
        std::vector<std::string> runs;
        for (const std::string& event : m_Log.Events())
            if (event.rfind("run ", 0) == 0)
                runs.push_back(event);
        return runs;
    }

    // Hides the base fixture's m_Log: in these tests the name means the event log, not the
    // captured log messages. It is declared before m_Manager and so destroyed after it.
    EventLog m_Log;
    PreloadManager m_Manager;
    Object* m_Coroutine;
    std::vector<std::unique_ptr<Completion>> m_Completions;
};
}  // namespace preloadmanagertests_detail

using namespace preloadmanagertests_detail;

TEST_F(PreloadManagerTest, HigherPriorityRunsFirstAndTiesKeepQueueOrder)
{
    // Queue order alone would give low, first, second. Priority 5 moves the other two ahead of 0,
    // and their tie leaves "first" before "second".
    TestOperation* low = Queue("low", 0);
    TestOperation* first = Queue("first", 5);
    TestOperation* second = Queue("second", 5);
    m_Manager.CompleteAllNow();
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"run first", "run second", "run low"}));
    EXPECT_FALSE(m_Manager.HasPendingWork());
    for (TestOperation* operation : {low, first, second})
    {
        EXPECT_TRUE(operation->IsComplete());
        EXPECT_EQ(operation->GetProgressFraction(), 1.0f);
        operation->Release();
    }

    TestOperation* a = Queue("a");
    TestOperation* b = Queue("b");
    TestOperation* c = Queue("c");
    m_Manager.CompleteAllNow();
    // The log is not cleared between the two batches, so the first three runs are still at its
    // front.
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"run first", "run second", "run low", "run a", "run b", "run c"}));
    // Callbacks run on the main thread at a service step after the work.
    ASSERT_TRUE(ServiceUntil([&] { return m_Log.Has("complete c"); }));
    EXPECT_TRUE(m_Log.Has("cleanup c"));
    for (TestOperation* operation : {a, b, c})
        operation->Release();
}

TEST_F(PreloadManagerTest, ActivationWaitsUntilItIsAllowed)
{
    TestOperation* operation = Queue("level", 0, {true, false, false});
    ASSERT_TRUE(ServiceUntil([&] { return m_Manager.GetOperationAwaitingActivation() == operation; }));
    // The value RunOnLoadingThread() left: the loading part is over and activation has not begun.
    EXPECT_EQ(operation->GetProgressFraction(), 0.5f);
    // Further frames alone must not activate it, and while it waits it still counts as pending
    // work.
    for (int frame = 0; frame < 3; ++frame)
        m_Manager.UpdatePreloading();
    EXPECT_FALSE(operation->IsComplete());
    EXPECT_TRUE(m_Manager.HasPendingWork());

    // One update is enough to activate once this is set; the completion callback may need a later
    // step, hence the ServiceUntil below.
    operation->SetActivationAllowed(true);
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(operation->IsComplete());
    EXPECT_TRUE(m_Log.Has("activate level"));
    ASSERT_TRUE(ServiceUntil([&] { return m_Log.Has("complete level"); }));
    EXPECT_FALSE(m_Manager.HasPendingWork());
    operation->Release();
}

TEST_F(PreloadManagerTest, StoppingActivatesWhatWaitsAndDropsWhatIsQueued)
{
    const int liveBefore = TestOperation::s_Live;
    TestOperation* waiting = Queue("waiting", 0, {true, false, false});
    ASSERT_TRUE(ServiceUntil([&] { return m_Manager.GetOperationAwaitingActivation() == waiting; }));
    // Queued while another operation waits for activation, so neither this one nor the next gets
    // to run.
    TestOperation* queued = Queue("queued");
    // Gives up the creator's reference at once. The queue then holds the last one, and stopping
    // has to release it or the live count at the end is too high.
    Queue("abandoned")->Release();

    // Stopping activates the waiting operation although its activation was never allowed, and
    // delivers its completion. The queued ones do not run and get only their cleanup, so their
    // user data can still be freed.
    m_Manager.StopLoadingThread();
    EXPECT_FALSE(m_Manager.IsLoadingThreadRunning());
    EXPECT_TRUE(waiting->IsComplete());
    EXPECT_TRUE(m_Log.Has("complete waiting"));
    EXPECT_FALSE(m_Log.Has("run queued"));
    EXPECT_FALSE(m_Log.Has("complete queued"));
    EXPECT_TRUE(m_Log.Has("cleanup queued"));
    EXPECT_TRUE(m_Log.Has("cleanup abandoned"));
    EXPECT_EQ(queued->GetRetainCount(), 1);  // only the creator's reference is left
    waiting->Release();
    queued->Release();
    EXPECT_EQ(TestOperation::s_Live, liveBefore);
}

TEST_F(PreloadManagerTest, AnOperationReleasedByItsCreatorStillRunsAndIsDeletedAfterwards)
{
    const int liveBefore = TestOperation::s_Live;
    Queue("orphan")->Release();
    // True however fast the loading thread is: the completion callback needs a service step, and
    // none has run yet, so the manager still holds its reference.
    EXPECT_EQ(TestOperation::s_Live, liveBefore + 1);
    ASSERT_TRUE(ServiceUntil([&] { return m_Log.Has("complete orphan"); }));
    // The step that delivers the callback also drops the manager's reference, so the operation is
    // gone when ServiceUntil returns.
    EXPECT_EQ(TestOperation::s_Live, liveBefore);
}

TEST_F(PreloadManagerTest, AnImmediateOperationBlocksTheFrameUntilTheQueueIsEmpty)
{
    TestOperation* background = Queue("background", 0);
    // The immediate operation does not overtake: with equal priority the background one, queued
    // earlier, runs first, and the single update below has to finish both.
    TestOperation* immediate = Queue("immediate", 0, {false, true, true});
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(background->IsComplete());
    EXPECT_TRUE(immediate->IsComplete());
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"run background", "run immediate"}));
    EXPECT_FALSE(m_Manager.HasPendingWork());
    background->Release();
    immediate->Release();
}

// A run with a fixed frame step: a plain background load completes in the frame that services it,
// activation included, however the loading thread is scheduled.
TEST_F(PreloadManagerTest, LoadsCompletingAtOnceEndInTheFrameThatServicesThem)
{
    // Neither operation is immediate, so this switch alone makes the one update finish both,
    // including the activation of "second".
    m_Manager.SetCompletesLoadsAtOnce(true);
    TestOperation* first = Queue("first", 0);
    TestOperation* second = Queue("second", 0, {true, false, true});
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(first->IsComplete());
    EXPECT_TRUE(second->IsComplete());
    EXPECT_TRUE(m_Log.Has("activate second"));
    EXPECT_FALSE(m_Manager.HasPendingWork());
    m_Manager.SetCompletesLoadsAtOnce(false);
    first->Release();
    second->Release();
}

TEST_F(PreloadManagerTest, OperationsQueuedWhileTheThreadIdlesAreNeverMissed)
{
    // Waiting for each completion gives the thread the chance to run out of work before the next
    // operation arrives. Priorities cycle through 0, 1 and 2, and even rounds add a second
    // operation without a creator's reference: round 4 queues "op4" with priority 1 and "op4b"
    // with 0.
    for (int round = 0; round < 20; ++round)
    {
        const std::string name = "op" + std::to_string(round);
        TestOperation* operation = Queue(name, round % 3);
        if (round % 2 == 0)
            Queue(name + "b")->Release();
        // Has() compares whole events, so "complete op4b" does not end the wait for "complete
        // op4".
        ASSERT_TRUE(ServiceUntil([&] { return m_Log.Has("complete " + name); })) << round;
        operation->Release();
    }
    // The rounds do not wait for the "b" operations, so the last of them may still be pending
    // here.
    ASSERT_TRUE(ServiceUntil([&] { return !m_Manager.HasPendingWork(); }));
}

TEST_F(PreloadManagerTest, NothingRunsWhileLoadingIsSuspended)
{
    // Suspended before anything is queued, so the operation cannot slip through; suspension by
    // itself is not pending work.
    m_Manager.SuspendLoading();
    EXPECT_FALSE(m_Manager.HasPendingWork());
    TestOperation* operation = Queue("held");
    for (int frame = 0; frame < 5; ++frame)
        m_Manager.ServiceQueue(false);
    EXPECT_FALSE(m_Log.Has("run held"));
    // The operation was held back, not dropped: it runs after this without being queued again.
    m_Manager.ResumeLoading();
    ASSERT_TRUE(ServiceUntil([&] { return m_Log.Has("complete held"); }));
    operation->Release();
}

TEST_F(PreloadManagerTest, IntegrationBudgetFollowsTheThreadPriority)
{
    // Value 3 has no budget of its own and gets the same 0.004 seconds as value 1.
    const std::pair<int, float> budgets[] = {{0, 0.002f}, {1, 0.004f}, {2, 0.010f}, {4, 0.050f}, {3, 0.004f}};
    for (const auto& entry : budgets)
        EXPECT_EQ(PreloadManager::IntegrationBudgetSeconds(entry.first), entry.second) << entry.first;
}

TEST_F(PreloadManagerTest, TheUnloadOperationRunsOnTheMainThreadAndCompletes)
{
    // Nothing refers to this asset and it has no hide flags, so the unload must delete it, while
    // m_Coroutine survives by its flags. Only the ID is kept, as the pointer would dangle.
    const int unusedID = NewAsset(kMaterialClassID)->GetInstanceID();
    // This goes to the global preload manager, not to m_Manager. ServiceUntil services the latter,
    // so the test has its own loop and destroys the global manager at the end.
    UnloadUnusedAssetsOperation* operation = QueueUnloadUnusedAssets();
    EXPECT_FALSE(operation->RequiresImmediateCompletion());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!operation->IsComplete() && std::chrono::steady_clock::now() < deadline)
        GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(operation->IsComplete());
    EXPECT_EQ(operation->GetProgressFraction(), 1.0f);
    EXPECT_FALSE(IsAlive(unusedID));
    EXPECT_TRUE(IsAlive(m_Coroutine->GetInstanceID()));
    operation->Release();
    DestroyPreloadManager();
}

TEST_F(PreloadManagerTest, CompletionCallbacksNeedTheirObject)
{
    // Never queued: the test calls the callback functions itself, so the user data can live on the
    // stack.
    TestOperation* operation = new TestOperation("gone", m_Log, {});
    Completion completion{&m_Log, "gone"};
    Object* behaviour = NewAsset(kShaderClassID);
    operation->SetCompletionCallback(OnComplete, behaviour, &completion, OnCleanup);
    // With the object deleted the completion is skipped, but the cleanup still runs. The callback
    // is then cleared, so the second invocation adds no event.
    DeleteObject(behaviour);
    operation->InvokeCompletionCallback();
    EXPECT_EQ(m_Log.Events(), (std::vector<std::string>{"cleanup gone"}));
    EXPECT_FALSE(operation->HasCompletionCallback());
    operation->InvokeCompletionCallback();
    EXPECT_EQ(m_Log.Events().size(), 1u);

    operation->SetCompletionCallback(OnComplete, m_Coroutine, &completion, OnCleanup);
    // Dropping runs the cleanup without the completion even though the object is alive.
    operation->DropCompletionCallback();
    EXPECT_EQ(m_Log.Events(), (std::vector<std::string>{"cleanup gone", "cleanup gone"}));
    // The count goes from the creator's 1 to 2 and back to 1; only the last Release() below
    // deletes the operation.
    operation->Retain();
    operation->Release();
    EXPECT_EQ(operation->GetRetainCount(), 1);
    operation->Release();
}

TEST_F(PreloadManagerTest, ObjectsReadAheadOnTheLoadingThreadAreIntegratedByTheServiceSteps)
{
    // Declared first and so destroyed last, after the persistent manager has let go of the file in
    // it.
    testsupport::TempDirectory directory;
    CreatePersistentManager();
    SerializedFileDescription description;
    for (int64_t localID = 1; localID <= 50; ++localID)
        description.objects.push_back(TestLinkAssetEntry(localID, kMaterialClassID, "Material " + std::to_string(localID)));
    const std::string path = directory.File("sharedassets0.assets");
    ASSERT_TRUE(WriteSerializedFile(description, path));
    std::vector<int32_t> ids;
    // IDs are assigned before anything is loaded. Index and local ID differ by one, so ids[49] is
    // "Material 50".
    for (int32_t localID = 1; localID <= 50; ++localID)
        ids.push_back(GetPersistentManager()->InstanceIDForPathAndLocalID(path, localID));

    auto* operation = new ReadAheadOperation(ids);
    m_Manager.QueueOperation(operation);
    ASSERT_TRUE(ServiceUntil([&] { return operation->IsComplete(); }));
    for (int32_t id : ids)
    {
        Object* object = Object::IDToPointer(id);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->IsPersistent());
    }
    EXPECT_STREQ(Object::IDToPointer(ids[49])->GetName(), "Material 50");
    ASSERT_TRUE(ServiceUntil([&] { return !m_Manager.HasPendingWork(); }));
    operation->Release();
    // The order matters: the thread stops before the objects go, and the objects go before the
    // manager they were loaded through. TearDown is called by hand because the framework's own
    // call comes only after this body, and it then finds nothing left.
    m_Manager.StopLoadingThread();
    TearDown();
    DestroyPersistentManager();
}
