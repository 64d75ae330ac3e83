/*
 * Checks what reference counting frees by itself, what needs the cycle collector, and how weak
 * references and GC handles follow an object's life. The collector tests link Node objects into
 * graphs, drop their local references at the end of an inner block where garbage is wanted, and
 * read Node's live count before and after Collector::Collect. The fixture measures that count
 * against a baseline taken after a first collection, so leftovers of earlier tests do not count.
 * The WeakRef and GCHandle tests use plain objects without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

class CollectorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTestClasses(); }
    // The collection must come before the baseline is read. Otherwise an old garbage cycle, freed
    // later within a test, would make Created() too small.
    void SetUp() override {
        Collector::Collect();
        m_LiveAtStart = Node::s_Live;
    }
    // s_Root is static and would carry its cycle into the next test, so it is cleared before the
    // collection that frees the cycle.
    void TearDown() override {
        Node::s_Root.Reset();
        Collector::Collect();
        EXPECT_EQ(Node::s_Live, m_LiveAtStart) << "a test left nodes behind";
    }
    int Created() const { return Node::s_Live - m_LiveAtStart; }

    int m_LiveAtStart = 0;
};

TEST_F(CollectorTest, CountingFreesAcyclicGraphsAtOnce) {
    {
        Ref<Node> a = New<Node>();
        a->m_Next = New<Node>();
        Ref<Node> copy = a->m_Next;  // a shared object becomes a cycle candidate
        EXPECT_EQ(Created(), 2);
    }
    // No collection has run: copy goes first, then a, whose end drops the last reference to the
    // second node.
    EXPECT_EQ(Created(), 0);
}

TEST_F(CollectorTest, UnreachableCycleIsFreedAndWeakReferencesClear) {
    WeakRef<Node> watch;
    {
        Ref<Node> a = New<Node>();
        Ref<Node> b = New<Node>();
        a->m_Next = b;
        b->m_Next = a;
        watch = a;
    }
    // While the block ran, each node had two references, one local and one from its partner. The
    // partner's remains, so neither count reaches zero.
    EXPECT_EQ(Created(), 2) << "counting alone cannot free a cycle";
    // Lock returns a strong reference, but this one is a temporary that ends with the statement,
    // so it does not keep the cycle from the collection below.
    EXPECT_FALSE(watch.Lock().IsNull());
    CollectionStatistics statistics = Collector::Collect();
    EXPECT_EQ(statistics.freed, 2u);
    EXPECT_EQ(Created(), 0);
    EXPECT_TRUE(watch.Lock().IsNull());
}

TEST_F(CollectorTest, ReachableCyclesSurvive) {
    Ref<Node> held = New<Node>();
    held->m_Next = New<Node>();
    held->m_Next->m_Next = held;
    Ref<Node> held2 = held->m_Next;  // buffer both as candidates
    held2.Reset();

    Node::s_Root = New<Node>();  // a cycle held only by a static field
    Node::s_Root->m_Next = New<Node>();
    Node::s_Root->m_Next->m_Next = Node::s_Root;

    Ref<Node> inHandle = New<Node>();  // a cycle held only by a GC handle
    inHandle->m_Next = inHandle;
    uint32_t handle = GCHandles::New(inHandle.Get());
    inHandle.Reset();

    Collector::Collect();
    // Two nodes through held, two through s_Root and the one in the handle make five.
    EXPECT_EQ(Created(), 5);
    EXPECT_EQ(held->m_Next->m_Next.Get(), held.Get());
    // The two references are the local held and the partner's m_Next.
    EXPECT_EQ(held->GetRefCount(), 2u) << "trial deletion restores the counts it took away";

    GCHandles::Free(handle);
    // Cutting this link lets the partner go, and freeing the handle turns the self-referencing
    // node into garbage. That leaves held and the two nodes under s_Root: 5 - 2 = 3.
    held->m_Next.Reset();
    Collector::Collect();
    EXPECT_EQ(Created(), 3);
}

TEST_F(CollectorTest, GarbageCycleReleasesWhatItHoldsExactlyOnce) {
    Ref<Node> outside = New<Node>();  // held here and by the cycle below
    {
        Ref<Node> a = New<Node>();
        Ref<Node> b = New<Node>();
        a->m_Next = b;
        b->m_Next = a;
        b->m_Children = New<List<Ref<Node>>>();
        b->m_Children->Add(outside);
    }
    EXPECT_EQ(outside->GetRefCount(), 2u);
    Collector::Collect();
    EXPECT_EQ(Created(), 1) << "the cycle goes, the object held from outside stays";
    EXPECT_EQ(outside->GetRefCount(), 1u) << "the cycle's reference is released once, not twice";
    Ref<Node> again = outside;  // the count still protects the object
    // The count goes from 2 to 1 here. Had the cycle's reference been released twice, the node
    // would already be gone.
    outside.Reset();
    EXPECT_EQ(Created(), 1);
}

TEST_F(CollectorTest, CyclesThroughListsArraysDelegatesAndCoroutines) {
    {
        Ref<Node> parent = New<Node>();
        parent->m_Children = New<List<Ref<Node>>>();
        for (int i = 0; i < 10; ++i) {
            Ref<Node> child = New<Node>();
            child->m_Next = parent;  // every child points back through the list's array
            parent->m_Children->Add(child);
        }
    }
    // The parent and ten children. With the local references gone, only the children hold the
    // parent, and only its list holds them.
    EXPECT_EQ(Created(), 11);
    Collector::Collect();
    EXPECT_EQ(Created(), 0);

    {
        Ref<Animal> animal = New<Animal>();
        Ref<Enumerator> walk = animal->Walk(1);  // the enumerator holds the animal ...
        walk->MoveNext();
        Ref<Node> node = New<Node>();
        node->m_Children = New<List<Ref<Node>>>();
        node->m_Children->Add(node);
    }
    // Created() counts nodes alone, so the 1 is the node that stands in its own list. The animal
    // and its enumerator do not show in it.
    EXPECT_EQ(Created(), 1);
    Collector::Collect();
    EXPECT_EQ(Created(), 0);
}

namespace {
// Keeps the cycle through `member` in a local of its frame while it waits one step.
IEnumerator HoldInFrame(Ref<Node> member) {
    // The move empties the parameter, which also lives in the frame, so the frame holds the node
    // once and through the local.
    Ref<Node> local = std::move(member);
    co_yield nullptr;
    local->m_Value += 1;
}
}  // namespace

TEST_F(CollectorTest, ACycleHeldByACoroutineLocalSurvivesUntilTheCoroutineEnds) {
    Ref<Enumerator> coroutine;
    {
        Ref<Node> a = New<Node>();
        a->m_Next = New<Node>();
        a->m_Next->m_Next = a;
        coroutine = HoldInFrame(a);
        // The body has to reach its co_yield first, since the local does not exist before the
        // first step.
        ASSERT_TRUE(coroutine->MoveNext());
    }
    Collector::Collect();
    EXPECT_EQ(Created(), 2) << "the frame's reference is one the trial deletion cannot take away";
    // This step runs the body to its end and destroys the local. The two nodes then hold only each
    // other, and the next collection frees them.
    EXPECT_FALSE(coroutine->MoveNext());
    Collector::Collect();
    EXPECT_EQ(Created(), 0);
}

TEST_F(CollectorTest, LongChainsDoNotRecurse) {
    {
        Ref<Node> head = New<Node>();
        // A raw pointer can walk the chain because head keeps the whole of it alive.
        Node* tail = head.Get();
        for (int i = 0; i < 200000; ++i) {
            tail->m_Next = New<Node>();
            tail = tail->m_Next.Get();
        }
        // Closing the ring leaves all 200001 nodes to the collector. One nested call per node
        // could exhaust the stack.
        tail->m_Next = head;
    }
    Collector::Collect();
    EXPECT_EQ(Created(), 0);
}

TEST(WeakRefTest, LockWhileAliveAndNullAfter) {
    Ref<Object> object = New<Object>();
    WeakRef<Object> weak(object);
    EXPECT_EQ(weak.Lock().Get(), object.Get());
    object.Reset();
    EXPECT_TRUE(weak.Lock().IsNull());
}

TEST(GCHandleTest, StrongWeakStaleAndInvalidHandles) {
    Ref<Object> object = New<Object>();
    uint32_t strong = GCHandles::New(object.Get());
    uint32_t weak = GCHandles::New(object.Get(), true);
    ASSERT_NE(strong, 0u);
    EXPECT_NE(strong, weak);
    EXPECT_TRUE(GCHandles::IsWeak(weak));
    // Kept to compare addresses only; it holds no reference once object is reset.
    Object* raw = object.Get();
    object.Reset();
    EXPECT_EQ(GCHandles::GetTarget(strong).Get(), raw) << "a strong handle keeps its object";
    EXPECT_EQ(GCHandles::GetTarget(weak).Get(), raw);
    GCHandles::Free(strong);
    EXPECT_TRUE(GCHandles::GetTarget(weak).IsNull()) << "a weak handle does not";
    EXPECT_TRUE(GCHandles::GetTarget(strong).IsNull()) << "a freed handle is stale";

    // The temporary ends with this statement, so the new strong handle is the object's only owner.
    uint32_t reused = GCHandles::New(New<Object>().Get());
    GCHandles::Free(strong);  // a second free of the old handle must not free the new one
    EXPECT_FALSE(GCHandles::GetTarget(reused).IsNull());
    GCHandles::Free(reused);
    GCHandles::Free(weak);
    EXPECT_TRUE(GCHandles::GetTarget(0).IsNull());
    EXPECT_TRUE(GCHandles::GetTarget(0xFFFFFFFEu).IsNull());
}

TEST(GCHandleTest, HandlesFromManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) {
                Ref<Object> object = New<Object>();
                // Odd rounds make weak handles and even rounds strong ones. The local reference
                // keeps the object alive, so both kinds must find it.
                uint32_t handle = GCHandles::New(object.Get(), (i & 1) != 0);
                EXPECT_EQ(GCHandles::GetTarget(handle).Get(), object.Get());
                GCHandles::Free(handle);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
}
