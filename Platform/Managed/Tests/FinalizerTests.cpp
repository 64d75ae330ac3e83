/*
 * Checks when finalizers run, on which thread, and when their objects are freed. RecordOwner's
 * finalizer logs its record and can be told to throw or to store its own object again. An object
 * whose last reference goes waits as pending, and Collector::Collect runs the finalizer on the
 * calling thread. The fixture clears the shared static logs before a test and expects no live or
 * pending object after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

namespace finalizertest {

// Owns a "native record" and gives it back in its finalizer, as the engine's wrappers do.
class RecordOwner : public Object {
    MANAGED_CLASS(RecordOwner, Object)
public:
    RecordOwner() { ++s_Live; }
    ~RecordOwner() override { --s_Live; }

    int32_t m_Record = 0;
    Ref<RecordOwner> m_Partner;
    bool m_Throw = false;
    bool m_Resurrect = false;

    void Dispose() {
        // Throwing comes before logging, so a failed Dispose leaves no entry. The log line reads
        // the partner's record, which needs the partner to be still intact.
        if (m_Throw) Throw<InvalidOperationException>("record already gone");
        s_Log.push_back("dispose " + std::to_string(m_Record) + (m_Partner.IsNull() ? "" : " partner " + std::to_string(m_Partner->m_Record)));
    }
    void Finalize() override {
        s_Threads.push_back(std::this_thread::get_id());
        // A new counted reference to the dying object, held by a static, brings it back to life.
        if (m_Resurrect) s_Saved = Ref<RecordOwner>(this);
        Dispose();
    }

    static inline int s_Live = 0;
    static inline std::vector<std::string> s_Log;
    static inline std::vector<std::thread::id> s_Threads;
    static Ref<RecordOwner> s_Saved;
};
Ref<RecordOwner> RecordOwner::s_Saved;

std::vector<std::string> g_Reported;
void Report(Exception* exception) { g_Reported.push_back(exception->get_Message()->ToUtf8()); }

}  // namespace finalizertest

using namespace finalizertest;

MANAGED_REGISTER(finalizertest::RecordOwner, kTestImage, "Test", "RecordOwner")
{
    MANAGED_FIELD(m_Record);
    MANAGED_FIELD(m_Partner);
    MANAGED_FIELD(m_Throw);
    MANAGED_FIELD(m_Resurrect);
    MANAGED_STATIC_FIELD(s_Saved);
}

class FinalizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Collecting first lets leftover finalizers run before the logs are cleared, so their
        // entries do not end up in this test.
        Collector::Collect();
        RecordOwner::s_Log.clear();
        RecordOwner::s_Threads.clear();
        g_Reported.clear();
        Finalizers::SetExceptionHandler(&Report);
    }
    void TearDown() override {
        RecordOwner::s_Saved.Reset();
        Collector::Collect();
        // A garbage cycle with a finalizer needs two collections, one to run the finalizer and one
        // to free the objects.
        Collector::Collect();
        // Removed only after the collections, which may still report an exception.
        Finalizers::SetExceptionHandler(nullptr);
        EXPECT_EQ(RecordOwner::s_Live, 0);
        EXPECT_EQ(Finalizers::GetPendingCount(), 0u);
    }
    static Ref<RecordOwner> Make(int32_t record) {
        Ref<RecordOwner> owner = New<RecordOwner>();
        owner->m_Record = record;
        return owner;
    }
};

TEST_F(FinalizerTest, RunsOnTheCollectingThreadAfterACollectionThenFrees) {
    EXPECT_TRUE(RecordOwner::StaticClass()->HasFinalizer());
    EXPECT_FALSE(Node::StaticClass()->HasFinalizer());
    Make(1).Reset();
    // The join makes sure that record 2 is pending before it is counted, and behind record 1.
    std::thread([] { Make(2).Reset(); }).join();  // dies on another thread
    EXPECT_EQ(RecordOwner::s_Live, 2) << "kept until the finalizer has run";
    EXPECT_EQ(Finalizers::GetPendingCount(), 2u);
    EXPECT_TRUE(RecordOwner::s_Log.empty());

    Collector::Collect();
    EXPECT_EQ(RecordOwner::s_Log, (std::vector<std::string>{"dispose 1", "dispose 2"}));
    EXPECT_EQ(RecordOwner::s_Threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
    EXPECT_EQ(RecordOwner::s_Live, 0);
}

TEST_F(FinalizerTest, SuppressedFinalizersDoNotRunAndTheObjectGoesAtOnce) {
    Ref<RecordOwner> owner = Make(3);
    // With the finalizer suppressed, dropping the last reference frees the object with no
    // collection.
    Finalizers::Suppress(owner.Get());
    owner.Reset();
    EXPECT_EQ(RecordOwner::s_Live, 0);
    Collector::Collect();
    EXPECT_TRUE(RecordOwner::s_Log.empty());
}

TEST_F(FinalizerTest, AnExceptionInAFinalizerIsReportedAndTheRestGoOn) {
    Ref<RecordOwner> failing = Make(4);
    failing->m_Throw = true;
    failing.Reset();
    Make(5).Reset();
    Collector::Collect();
    // Record 4 threw, so it appears only here. Record 5 came after it and still ran, and both
    // objects are freed.
    EXPECT_EQ(g_Reported, std::vector<std::string>{"record already gone"});
    EXPECT_EQ(RecordOwner::s_Log, std::vector<std::string>{"dispose 5"});
    EXPECT_EQ(RecordOwner::s_Live, 0);
}

TEST_F(FinalizerTest, AGarbageCycleStaysWholeForItsFinalizerAndGoesAfterIt) {
    {
        Ref<RecordOwner> first = Make(6);
        first->m_Partner = Make(7);
        first->m_Partner->m_Partner = first;
        // Only record 6 keeps its finalizer, so exactly one log line is expected from the cycle.
        Finalizers::Suppress(first->m_Partner.Get());
    }
    Collector::Collect();
    EXPECT_EQ(RecordOwner::s_Log, std::vector<std::string>{"dispose 6 partner 7"}) << "the partner is still there";
    // The first collection ran the finalizer but kept both objects, since a finalizer may store a
    // reference to them.
    EXPECT_EQ(RecordOwner::s_Live, 2);
    Collector::Collect();
    EXPECT_EQ(RecordOwner::s_Live, 0);
    EXPECT_EQ(RecordOwner::s_Log.size(), 1u) << "a finalizer runs once";
}

TEST_F(FinalizerTest, AFinalizerThatStoresItsObjectKeepsItAndRunsOnce) {
    Ref<RecordOwner> owner = Make(8);
    owner->m_Resurrect = true;
    owner.Reset();
    Collector::Collect();
    ASSERT_FALSE(RecordOwner::s_Saved.IsNull());
    EXPECT_EQ(RecordOwner::s_Saved->m_Record, 8);
    // This drops the last reference a second time. The finalizer has had its turn, so the object
    // goes without another log line.
    RecordOwner::s_Saved.Reset();
    Collector::Collect();
    EXPECT_EQ(RecordOwner::s_Live, 0);
    EXPECT_EQ(RecordOwner::s_Log.size(), 1u);
}
