/*
 * Tests how coroutines of a script behaviour start, wait, resume and stop. The fixture puts a
 * started Recorder on a game object, and the tests drive it with RunFrame, then compare the
 * recorded events and the behaviour's coroutine list. Engine operations are replaced by
 * FakeOperation, which the coroutine code reaches only through the installed hooks, so a test
 * decides when an operation completes and can count the references held on it.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/BridgeTestScripts.h"
#include "Runtime/Mono/Tests/BridgeTestSupport.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/YieldInstructions.h"

using namespace bridgetest;

namespace coroutinetests_detail
{
// An engine operation as coroutines see it through the hooks.
struct FakeOperation
{
    bool done = false;
    BehaviourCallback callback = nullptr;
    BehaviourCallbackCleanup cleanup = nullptr;
    Object* object = nullptr;
    void* userData = nullptr;
    // Starts at 1 for the test's own reference, so anything above that is held through the retain
    // hook.
    int references = 1;

    // The callback and cleanup are copied and their fields emptied before the call, so code that
    // runs inside the callback sees a finished operation with no one waiting. The cleanup comes
    // second because the callback still uses the data it is given.
    void Complete()
    {
        done = true;
        BehaviourCallback call = callback;
        BehaviourCallbackCleanup clean = cleanup;
        void* data = userData;
        callback = nullptr;
        cleanup = nullptr;
        if (call != nullptr)
            call(object, data);
        if (clean != nullptr)
            clean(data);
    }
};

FakeOperation& Op(void* operation)
{
    // The cast holds only because the tests store a FakeOperation pointer in nativeOperation.
    return *static_cast<FakeOperation*>(operation);
}

class CoroutineTest : public BridgeTest
{
protected:
    CoroutineTest()
    {
        CoroutineAsyncOperationHooks hooks;
        hooks.isDone = [](void* operation) { return Op(operation).done; };
        hooks.hasCompletionCallback = [](void* operation) { return Op(operation).callback != nullptr; };
        hooks.setCompletionCallback = [](void* operation, BehaviourCallback callback, Object* object, void* userData,
                                         BehaviourCallbackCleanup cleanup) {
            Op(operation).callback = callback;
            Op(operation).object = object;
            Op(operation).userData = userData;
            Op(operation).cleanup = cleanup;
        };
        hooks.clearCompletionCallback = [](void* operation) { Op(operation).callback = nullptr; };
        hooks.retain = [](void* operation) { ++Op(operation).references; };
        hooks.release = [](void* operation) { --Op(operation).references; };
        // The hooks are global, so the destructor puts a default set in their place before the
        // next test.
        SetCoroutineAsyncOperationHooks(hooks);
        m_Behaviour = AddScript(Recorder::StaticClass());
        m_Recorder = static_cast<Recorder*>(m_Behaviour->GetInstance());
        // Start is called by hand here, and the events of adding and starting the script are then
        // cleared, so each test begins with an empty list.
        m_Behaviour->Start();
        Events().clear();
    }
    ~CoroutineTest() override { SetCoroutineAsyncOperationHooks(CoroutineAsyncOperationHooks()); }

    // Goes through the script-level StartCoroutine, which gives null when the routine ends in its
    // first run.
    managed::Ref<ZelvoEngine::Coroutine> Start(managed::IEnumerator routine) { return m_Recorder->StartCoroutine(std::move(routine)); }
    managed::Ref<ZelvoEngine::Coroutine> StartSteps(int steps) { return Start(m_Recorder->Steps(steps)); }
    int CountCoroutines() const
    {
        int count = 0;
        for (Coroutine* c = m_Behaviour->GetCoroutineList().First(); c != nullptr; c = c->GetNext())
            ++count;
        return count;
    }

    MonoBehaviour* m_Behaviour = nullptr;
    Recorder* m_Recorder = nullptr;
};

// Yields one operation object.
managed::IEnumerator YieldOperation(managed::Ref<ZelvoEngine::AsyncOperation> operation, std::string name)
{
    // Both parameters are taken by value, so the coroutine owns its copies while it is suspended
    // and the caller's temporaries are gone.
    co_yield managed::Ref<managed::Object>(operation);
    Events().push_back(name + ".resumed");
}
}  // namespace coroutinetests_detail

using namespace coroutinetests_detail;

TEST_F(CoroutineTest, AnEnumeratorThatFinishesAtOnceGivesNoCoroutine)
{
    EXPECT_TRUE(Start(m_Recorder->Finishes()).IsNull());
    EXPECT_EQ(Events(), std::vector<std::string>{"Finishes.ran"});
    EXPECT_TRUE(m_Behaviour->GetCoroutineList().IsEmpty());
}

TEST_F(CoroutineTest, ANullYieldResumesInTheNextFrameUntilTheEnumeratorEnds)
{
    managed::Ref<ZelvoEngine::Coroutine> coroutine = StartSteps(2);
    ASSERT_FALSE(coroutine.IsNull());
    EXPECT_EQ(Events(), std::vector<std::string>{"Steps.0"});
    // Runs a pass without moving the clock: the frame is still the one that yielded, so the
    // coroutine must not advance.
    RunDelayedCalls(kRunAfterUpdate);
    EXPECT_EQ(Events().size(), 1u) << "not in the frame that yielded";
    // The first frame records Steps.1 and the second Steps.done, which also takes the coroutine
    // off the list.
    RunFrame();
    RunFrame();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Steps.0", "Steps.1", "Steps.done"}));
    EXPECT_TRUE(m_Behaviour->GetCoroutineList().IsEmpty());
}

TEST_F(CoroutineTest, StoppingByNameEndsEveryDelayedCoroutineOfThatMethod)
{
    // The argument is boxed because a start by name passes it as a managed object. Two coroutines
    // begin by name and one from an enumerator, so stopping by name takes the count from 3 to 1.
    m_Behaviour->StartCoroutineByName("Steps", managed::Box<int32_t>(5).Get());
    m_Behaviour->StartCoroutineByName("Steps", managed::Box<int32_t>(5).Get());
    StartSteps(5);
    EXPECT_EQ(CountCoroutines(), 3);
    m_Behaviour->StopCoroutineByName("Steps");
    EXPECT_EQ(CountCoroutines(), 1) << "the one started from an enumerator is no match";
    m_Behaviour->StopAllCoroutines();
    EXPECT_TRUE(m_Behaviour->GetCoroutineList().IsEmpty());
    // Each of the three starts has recorded Steps.0; clearing them leaves only what a stopped
    // coroutine would add.
    Events().clear();
    RunFrame();
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(m_Behaviour->StartCoroutineByName("Nothing", nullptr).IsNull());
    EXPECT_TRUE(m_Log.Contains("Coroutine 'Nothing' couldn't be started!"));
}

TEST_F(CoroutineTest, StoppingByEnumeratorOrCoroutineObjectEndsThatOne)
{
    managed::IEnumerator routine = m_Recorder->Steps(5);
    // The enumerator is passed as a copy, so that the same routine can be named again in
    // StopCoroutine.
    Start(routine);
    managed::Ref<ZelvoEngine::Coroutine> other = StartSteps(5);
    m_Recorder->StopCoroutine(routine);
    EXPECT_EQ(CountCoroutines(), 1);
    m_Recorder->StopCoroutine(other);
    EXPECT_EQ(CountCoroutines(), 0);
    // The record stays while the script-level object points at it, and goes with its finalizer.
    other->Finalize();
    EXPECT_EQ(other->nativeCoroutine, nullptr);
}

TEST_F(CoroutineTest, StopAllFromInsideAStepEndsTheRunningCoroutineAfterItsStep)
{
    StartSteps(5);
    // This start ends both coroutines: the waiting Steps and the one that is running. The frame
    // that follows must therefore add neither Steps.1 nor StopsAll.second.
    Start(m_Recorder->StopsAllFromInside());
    EXPECT_TRUE(m_Behaviour->GetCoroutineList().IsEmpty());
    RunFrame();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Steps.0", "StopsAll.first"}));
}

TEST_F(CoroutineTest, OnlyOneCoroutineWaitsForAnotherAndAFinishedOneIsNoWait)
{
    // The awaited coroutine records Steps.0 and waits. The first WaitFor attaches to it and the
    // second is refused with the message. One frame then gives Steps.done and, still within it, a
    // single WaitFor.resumed.
    managed::Ref<ZelvoEngine::Coroutine> awaited = StartSteps(1);
    Start(m_Recorder->WaitFor(awaited));
    Start(m_Recorder->WaitFor(awaited));
    EXPECT_TRUE(m_Log.Contains("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine "
                               "can wait for another coroutine!"));
    RunFrame();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Steps.0", "Steps.done", "WaitFor.resumed"}));
    EXPECT_TRUE(m_Behaviour->GetCoroutineList().IsEmpty());

    // Waiting for a coroutine that has finished continues at once.
    Events().clear();
    // With nothing to wait for, the routine runs to its end inside the start, hence the null
    // result.
    EXPECT_TRUE(Start(m_Recorder->WaitFor(awaited)).IsNull());
    EXPECT_EQ(Events(), std::vector<std::string>{"WaitFor.resumed"});
}

TEST_F(CoroutineTest, AnOperationIsYieldedOnceAndResumesItsCoroutineWhenDone)
{
    FakeOperation operation;
    managed::Ref<ZelvoEngine::AsyncOperation> script = managed::New<ZelvoEngine::AsyncOperation>();
    script->nativeOperation = &operation;
    Start(YieldOperation(script, "first"));
    // The waiting coroutine holds one reference besides the test's own.
    EXPECT_EQ(operation.references, 2);
    Start(YieldOperation(script, "second"));
    EXPECT_TRUE(m_Log.Contains("This asynchronous operation is already being yielded from another coroutine."));
    // The refused coroutine resumes with the next frame, as after a null yield, while the first
    // goes on waiting for its operation.
    RunFrame();
    EXPECT_EQ(Events(), std::vector<std::string>{"second.resumed"});
    // Completing resumes the first coroutine inside this call, with no frame run, and its
    // reference is given back.
    operation.Complete();
    EXPECT_EQ(Events(), (std::vector<std::string>{"second.resumed", "first.resumed"}));
    EXPECT_EQ(operation.references, 1);
    // The operation is a local of this test, while the collector may keep the managed object
    // longer, so the pointer to it is removed.
    script->nativeOperation = nullptr;
}

TEST_F(CoroutineTest, DeactivatingStopsCoroutinesAndDisablingDoesNot)
{
    StartSteps(5);
    m_Behaviour->SetEnabled(false);
    RunFrame();
    // Only the last event is compared, because callbacks such as OnDisable record into the same
    // list.
    EXPECT_EQ(Events().back(), "Steps.1");
    // Deactivating empties the list at once, before another frame runs, so the last event remains
    // Steps.1.
    m_Behaviour->GetGameObject().SetActive(false);
    EXPECT_TRUE(m_Behaviour->GetCoroutineList().IsEmpty());
    RunFrame();
    EXPECT_EQ(Events().back(), "Steps.1");
    // A coroutine cannot start on an inactive game object.
    EXPECT_TRUE(m_Behaviour->StartCoroutineManaged(m_Recorder->Steps(1).GetObject()).IsNull());
    // 'Host' is the default name AddScript gives the game object; the message names that object
    // and not the script.
    EXPECT_TRUE(m_Log.Contains("Coroutine couldn't be started because the the game object 'Host' is inactive!"));
}
