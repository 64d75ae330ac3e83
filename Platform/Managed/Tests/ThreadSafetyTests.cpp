// Reference counting and collection with more than one thread. Meaningful under the sanitizers:
// the faults these guard against are reads of freed memory.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

TEST(ThreadSafetyTest, TwoThreadsDroppingTheLastTwoReferencesAtOnce) {
    RegisterTestClasses();
    Collector::Collect();
    const int liveBefore = Node::s_Live;
    constexpr int kRounds = 20000;
    // Each round both threads spin until the round starts, then drop one reference each.
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    Ref<Node> second;
    std::thread other([&] {
        for (int round = 1; round <= kRounds; ++round) {
            while (started.load(std::memory_order_acquire) != round) {
            }
            second.Reset();
            finished.store(round, std::memory_order_release);
        }
    });
    for (int round = 1; round <= kRounds; ++round) {
        Ref<Node> first = New<Node>();  // a class with references: its releases consider cycles
        second = first;
        started.store(round, std::memory_order_release);
        first.Reset();
        while (finished.load(std::memory_order_acquire) != round) {
        }
    }
    other.join();
    Collector::Collect();
    EXPECT_EQ(Node::s_Live, liveBefore);
}

TEST(ThreadSafetyTest, CollectionInsideAnObjectReadOfItsOwnThreadDoesNothing) {
    Collector::Collect();
    {
        Ref<Node> cycle = New<Node>();
        cycle->m_Next = cycle;
    }
    ObjectReadScope read;
    EXPECT_TRUE(ObjectReadScope::IsInside());
    EXPECT_EQ(Collector::Collect().candidates, 0u);
    EXPECT_EQ(Collector::GetCandidateCount(), 1u) << "left for a collection at a safe point";
}

// The loading thread builds script objects with cross references inside object reads and
// publishes them; the main thread collects all the while and takes what is published.
TEST(ThreadSafetyTest, CollectionsRunWhileTheLoadingThreadReadsObjects) {
    Collector::Collect();
    const int liveBefore = Node::s_Live;
    constexpr int kObjects = 1000;

    std::mutex mutex;
    std::condition_variable published;
    std::vector<Ref<Node>> ready;
    bool done = false;

    std::thread loader([&] {
        for (int i = 0; i < kObjects; ++i) {
            Ref<Node> root;
            {
                ObjectReadScope read;
                root = New<Node>();
                root->m_Value = i;
                root->m_Children = New<List<Ref<Node>>>();
                for (int child = 0; child < 3; ++child) {
                    Ref<Node> leaf = New<Node>();
                    leaf->m_Next = root;  // cycles through the list's items
                    leaf->m_Value = i;
                    root->m_Children->Add(leaf);
                }
                Ref<Node> garbage = New<Node>();  // an unreachable cycle, made and dropped mid-read
                garbage->m_Next = New<Node>();
                garbage->m_Next->m_Next = garbage;
            }
            std::lock_guard<std::mutex> lock(mutex);
            ready.push_back(std::move(root));
            published.notify_one();
        }
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        published.notify_one();
    });

    std::vector<Ref<Node>> taken;
    for (;;) {
        Collector::Collect();
        std::unique_lock<std::mutex> lock(mutex);
        published.wait_for(lock, std::chrono::milliseconds(50), [&] { return !ready.empty() || done; });
        for (Ref<Node>& node : ready) taken.push_back(std::move(node));
        ready.clear();
        if (done) break;
    }
    loader.join();

    ASSERT_EQ(taken.size(), static_cast<std::size_t>(kObjects));
    for (std::size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(taken[i]->m_Children->get_Count(), 3);
        for (Ref<Node>& leaf : *taken[i]->m_Children) {
            EXPECT_EQ(leaf->m_Value, static_cast<int32_t>(i));
            EXPECT_EQ(leaf->m_Next.Get(), taken[i].Get());
        }
    }
    taken.clear();
    Collector::Collect();
    EXPECT_EQ(Node::s_Live, liveBefore);
}

// The loading thread lists candidates (and so purges the list at its thresholds) while the main
// thread drops the last references to objects already listed: a purge may free such an object
// only after its destructor has finished on the other thread.
TEST(ThreadSafetyTest, PurgesOfTheCandidateListWhileAnotherThreadDestroysListedObjects) {
    RegisterTestClasses();
    Collector::Collect();
    const int liveBefore = Node::s_Live;
    constexpr int kListed = 2000;
    constexpr int kAdded = 40000;  // about ten purges

    std::vector<Ref<Node>> listed;
    for (int i = 0; i < kListed; ++i) {
        Ref<Node> node = New<Node>();
        node->m_Children = New<List<Ref<Node>>>();  // the destructor has writes of its own to order
        Ref<Node> copy = node;
        copy.Reset();  // a release above zero lists the node
        ASSERT_NE(node->GetHeaderFlags() & kObjectBuffered, 0u);
        listed.push_back(std::move(node));
    }

    std::atomic<bool> go{false};
    std::thread adder([&] {
        while (!go.load(std::memory_order_acquire)) {
        }
        for (int i = 0; i < kAdded; ++i) {
            Ref<Animal> animal = New<Animal>();  // a class with references: its releases list it
            Ref<Animal> copy = animal;
        }
    });
    std::thread dropper([&] {
        while (!go.load(std::memory_order_acquire)) {
        }
        for (Ref<Node>& node : listed) node.Reset();
    });
    go.store(true, std::memory_order_release);
    dropper.join();
    adder.join();

    EXPECT_EQ(Node::s_Live, liveBefore);
    EXPECT_LT(Collector::GetCandidateCount(), static_cast<std::size_t>(kListed + kAdded)) << "the list was purged";
    Collector::Collect();
    EXPECT_EQ(Collector::GetCandidateCount(), 0u);
}
