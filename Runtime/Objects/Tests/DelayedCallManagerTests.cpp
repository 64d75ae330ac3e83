#include <deque>
#include <functional>

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Tests/SceneServicesTestSupport.h"

// The user data of a recorded call: its name, an action run inside the
// callback and the number of times its clean-up ran.
struct RecordedCall
{
    std::string name;
    std::function<void()> during;
    int cleanups = 0;
};

namespace
{
std::vector<std::string>& CallLog()
{
    static std::vector<std::string> log;
    return log;
}

void RecordCallback(Object*, void* userData)
{
    RecordedCall& call = *static_cast<RecordedCall*>(userData);
    CallLog().push_back(call.name);
    if (call.during)
        call.during();
}

void OtherCallback(Object*, void* userData) { CallLog().push_back("other:" + static_cast<RecordedCall*>(userData)->name); }

void CountCleanup(void* userData) { ++static_cast<RecordedCall*>(userData)->cleanups; }

bool MatchName(void* userData, void* matcherData)
{
    return static_cast<RecordedCall*>(userData)->name == static_cast<const char*>(matcherData);
}
}  // namespace

class DelayedCallManagerTest : public SceneServicesTest
{
protected:
    void SetUp() override
    {
        SceneServicesTest::SetUp();
        CallLog().clear();
        m_Owner = &MakeGameObject("Owner");
        m_Manager = GetDelayedCallManager();
        ASSERT_NE(m_Manager, nullptr);
    }

    void Schedule(RecordedCall& call, int mode, float delay, float repeatRate = 0.0f,
                  DelayedCallback callback = RecordCallback)
    {
        m_Manager->CallDelayed(callback, m_Owner, &call, CountCleanup, mode, delay, repeatRate);
    }

    // One frame of the player loop: frame start, one fixed step, after Update, after LateUpdate.
    void RunFrame(bool renders = false)
    {
        ++m_Clock.frame;
        m_Manager->Update(kRunFrameStart);
        m_Manager->Update(kRunFixedStep);
        m_Manager->Update(kRunAfterUpdate);
        m_Manager->Update(kRunAfterUpdate);
        if (renders)
            m_Manager->Update(kRunEndOfFrame);
    }

    // Owned by the fixture, so clean-ups that run at tear-down find them alive.
    RecordedCall& Call(const char* name)
    {
        m_Calls.emplace_back();
        m_Calls.back().name = name;
        return m_Calls.back();
    }

    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(CallLog());
        return log;
    }

    std::deque<RecordedCall> m_Calls;
    GameObject* m_Owner = nullptr;
    DelayedCallManager* m_Manager = nullptr;
};

typedef std::vector<std::string> Names;

TEST_F(DelayedCallManagerTest, CallsRunInTheirPassOfTheFrame)
{
    RecordedCall& now = Call("now");
    RecordedCall& nested = Call("nested");
    RecordedCall& nextFrame = Call("next-frame");
    RecordedCall& endOfFrame = Call("end-of-frame");
    now.during = [&] {
        Schedule(nested, kRunAfterUpdate, 0.0f);
        Schedule(nextFrame, kRunAfterUpdate | kWaitNextFrame, 0.0f);
    };
    Schedule(now, kRunAfterUpdate, 0.0f);
    Schedule(endOfFrame, kRunEndOfFrame, 0.0f);

    m_Manager->Update(kRunFrameStart);
    m_Manager->Update(kRunFixedStep);
    EXPECT_EQ(TakeLog(), Names{});
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_EQ(TakeLog(), Names{"now"});
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_EQ(TakeLog(), Names{"nested"});
    RunFrame(false);
    EXPECT_EQ(TakeLog(), Names{"next-frame"});
    RunFrame(true);
    EXPECT_EQ(TakeLog(), Names{"end-of-frame"});
    EXPECT_EQ(now.cleanups + nested.cleanups + nextFrame.cleanups + endOfFrame.cleanups, 4);
    EXPECT_EQ(m_Manager->GetPendingCount(), 0u);
}

TEST_F(DelayedCallManagerTest, DelaysAndRepeats)
{
    RecordedCall& later = Call("later");
    RecordedCall& repeating = Call("repeating");
    Schedule(later, kRunAfterUpdate, 1.5f);
    Schedule(repeating, kRunAfterUpdate, 0.5f, 1.0f);
    for (double time : {100.4, 100.5, 101.0, 101.5, 102.0})
    {
        m_Clock.time = time;
        m_Manager->Update(kRunAfterUpdate);
        CallLog().push_back("|");
    }
    EXPECT_EQ(TakeLog(), (Names{"|", "repeating", "|", "|", "later", "repeating", "|", "|"}));
    EXPECT_EQ(later.cleanups, 1);
    EXPECT_EQ(repeating.cleanups, 0);

    // A rescheduled call lands behind the pass's end: one run per pass even when far behind.
    m_Clock.time = 104.6;
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_EQ(TakeLog(), Names{"repeating"});
}

TEST_F(DelayedCallManagerTest, EqualTimesRunInInsertionOrderAlsoWhenRepeating)
{
    RecordedCall& a = Call("a");
    RecordedCall& b = Call("b");
    RecordedCall& c = Call("c");
    Schedule(a, kRunAfterUpdate, 1.0f);
    Schedule(b, kRunAfterUpdate, 1.0f, 2.0f);
    Schedule(c, kRunAfterUpdate, 1.0f);
    RecordedCall& d = Call("d");
    m_Clock.time = 99.0;
    Schedule(d, kRunAfterUpdate, 4.0f);  // due at 103, like b's second run
    m_Clock.time = 101.0;
    m_Manager->Update(kRunAfterUpdate);
    m_Clock.time = 103.0;
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_EQ(TakeLog(), (Names{"a", "b", "c", "d", "b"}));
}

TEST_F(DelayedCallManagerTest, RepeatsBelowTheTimeStepRunOncePerPass)
{
    // At a game time of 1,000,000 a float cannot hold a step of 0.01 s: the
    // repeats keep their time, and a pass must still visit each only once.
    RecordedCall& a = Call("a");
    RecordedCall& b = Call("b");
    m_Clock.time = 1000000.0;
    Schedule(a, kRunAfterUpdate, 0.0f, 0.01f);
    Schedule(b, kRunAfterUpdate, 0.0f, 0.01f);
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_EQ(TakeLog(), (Names{"a", "b"}));
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_EQ(TakeLog(), (Names{"a", "b"}));
    EXPECT_EQ(m_Manager->GetPendingCount(), 2u);
}

TEST_F(DelayedCallManagerTest, CallsOfDestroyedObjectsAreDroppedWithTheirCleanup)
{
    GameObject& doomed = MakeGameObject("Doomed");
    RecordedCall& call = Call("call");
    RecordedCall& repeating = Call("repeating");
    m_Manager->CallDelayed(RecordCallback, &doomed, &call, CountCleanup, kRunAfterUpdate, 0.0f, 0.0f);
    m_Manager->CallDelayed(RecordCallback, &doomed, &repeating, CountCleanup, kRunAfterUpdate, 0.0f, 1.0f);
    DestroyObjectHighLevel(&doomed, false);
    RunFrame();
    RunFrame();
    EXPECT_EQ(TakeLog(), Names{});
    EXPECT_EQ(call.cleanups, 1);
    EXPECT_EQ(repeating.cleanups, 1);
    EXPECT_EQ(m_Manager->GetPendingCount(), 0u);
}

TEST_F(DelayedCallManagerTest, CallbacksMayCancelAndScheduleWhileThePassRuns)
{
    RecordedCall& first = Call("first");
    RecordedCall& second = Call("second");
    RecordedCall& third = Call("third");
    RecordedCall& added = Call("added");
    RecordedCall& self = Call("self");
    // first cancels the entry that follows it and adds one that is due at once.
    first.during = [&] {
        m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), RecordCallback, MatchName,
                                     const_cast<char*>("second"));
        Schedule(added, kRunAfterUpdate, 0.0f);
    };
    // A repeating call that cancels itself and everything else of its object.
    self.during = [&] { m_Manager->CancelCallDelayedEither(m_Owner->GetInstanceID(), RecordCallback, OtherCallback); };
    Schedule(first, kRunAfterUpdate, 1.0f);
    Schedule(second, kRunAfterUpdate, 1.0f);
    Schedule(third, kRunAfterUpdate, 1.0f);
    Schedule(self, kRunAfterUpdate, 1.0f, 0.5f);
    RecordedCall& other = Call("tail");
    Schedule(other, kRunAfterUpdate, 1.0f, 0.0f, OtherCallback);

    m_Clock.time = 101.0;
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_EQ(TakeLog(), (Names{"first", "third", "self"}));
    EXPECT_EQ(second.cleanups, 1);
    EXPECT_EQ(added.cleanups, 1);
    EXPECT_EQ(self.cleanups, 1);
    EXPECT_EQ(other.cleanups, 1);
    EXPECT_EQ(m_Manager->GetPendingCount(), 0u);
}

TEST_F(DelayedCallManagerTest, CancellingByObjectFunctionAndMatcher)
{
    GameObject& other = MakeGameObject("Other");
    RecordedCall& a = Call("a");
    RecordedCall& b = Call("b");
    RecordedCall& c = Call("c");
    RecordedCall& d = Call("d");
    Schedule(a, kRunAfterUpdate, 0.0f);
    Schedule(b, kRunAfterUpdate, 0.0f);
    Schedule(c, kRunAfterUpdate, 0.0f, 0.0f, OtherCallback);
    m_Manager->CallDelayed(RecordCallback, &other, &d, CountCleanup, kRunAfterUpdate, 0.0f, 0.0f);

    m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), RecordCallback, MatchName, const_cast<char*>("b"));
    EXPECT_EQ(b.cleanups, 1);
    m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), RecordCallback, nullptr, nullptr);
    EXPECT_EQ(a.cleanups, 1);
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_EQ(TakeLog(), (Names{"other:c", "d"}));
}

TEST_F(DelayedCallManagerTest, DestroyingTheManagerCleansUpEveryPendingCall)
{
    RecordedCall& a = Call("a");
    RecordedCall& b = Call("b");
    Schedule(a, kRunAfterUpdate, 10.0f);
    Schedule(b, kRunFixedStep, 0.0f, 1.0f);
    DestroySingleObject(m_Manager);
    EXPECT_EQ(GetDelayedCallManager(), nullptr);
    EXPECT_EQ(a.cleanups, 1);
    EXPECT_EQ(b.cleanups, 1);
    EXPECT_EQ(TakeLog(), Names{});
}

TEST_F(DelayedCallManagerTest, DelayedDestructionRunsInTheNextMatchingPass)
{
    GameObject& doomed = MakeGameObject("Doomed");
    const int id = doomed.GetInstanceID();
    SetDisableImmediateDestruction(true);
    LogMessageCapture log;
    DestroyObjectHighLevel(&doomed, false);
    EXPECT_TRUE(IsAlive(id));
    DestroyObjectDelayed(&doomed, 0.0f);
    SetDisableImmediateDestruction(false);
    m_Manager->Update(kRunFrameStart);
    EXPECT_TRUE(IsAlive(id));
    m_Manager->Update(kRunFixedStep);
    EXPECT_FALSE(IsAlive(id));

    GameObject& later = MakeGameObject("Later");
    DestroyObjectDelayed(&later, 2.0f);
    const int laterID = later.GetInstanceID();
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_TRUE(IsAlive(laterID));
    m_Clock.time += 2.0;
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_FALSE(IsAlive(laterID));
}
