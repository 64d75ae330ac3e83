#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

namespace {
struct Found {
    std::vector<Object*> objects;
    std::vector<int32_t> batchSizes;
    int stops = 0;
    int starts = 0;
};
Found* g_Found = nullptr;

void Report(Object** objects, int32_t count, void* userData) {
    auto* found = static_cast<Found*>(userData);
    found->objects.insert(found->objects.end(), objects, objects + count);
    found->batchSizes.push_back(count);
}
void Stop() { ++g_Found->stops; }
void Start() { ++g_Found->starts; }

bool Contains(const Found& found, const Object* object) {
    return std::find(found.objects.begin(), found.objects.end(), object) != found.objects.end();
}
}  // namespace

TEST(LivenessTest, ReportsFilterClassObjectsReachableFromStaticsHandlesAndRoots) {
    RegisterTestClasses();
    Node::s_Root = New<Node>();
    Node::s_Root->m_Next = New<SpecialNode>();
    Node::s_Root->m_Next->m_Next = Node::s_Root;  // cycles are walked once
    Ref<SpecialNode> fromHandle = New<SpecialNode>();
    uint32_t handle = GCHandles::New(fromHandle.Get());
    Ref<Node> fromRoot = New<Node>();
    fromRoot->m_Children = New<List<Ref<Node>>>();
    for (int i = 0; i < 3; ++i) fromRoot->m_Children->Add(New<SpecialNode>());
    fromRoot->m_Children->Add(Node::s_Root->m_Next);  // already reported from the statics
    Ref<SpecialNode> unreachable = New<SpecialNode>();

    Found found;
    g_Found = &found;
    {
        LivenessWalk walk(SpecialNode::StaticClass(), 2, &Report, &found, &Stop, &Start);
        EXPECT_EQ(found.stops, 1);
        walk.FromStatics();
        walk.FromStrongHandles();
        walk.FromRoot(fromRoot.Get());
        walk.Finish();
    }
    EXPECT_EQ(found.starts, 1);
    EXPECT_EQ(found.objects.size(), 5u);
    EXPECT_TRUE(Contains(found, Node::s_Root->m_Next.Get()));
    EXPECT_TRUE(Contains(found, fromHandle.Get()));
    EXPECT_TRUE(Contains(found, fromRoot->m_Children->get_Item(2).Get()));
    EXPECT_FALSE(Contains(found, unreachable.Get()));
    EXPECT_FALSE(Contains(found, Node::s_Root.Get())) << "only objects of the filter class are reported";
    for (int32_t size : found.batchSizes) EXPECT_LE(size, 2);

    GCHandles::Free(handle);
    Node::s_Root->m_Next.Reset();
    Node::s_Root.Reset();
}

TEST(ThreadTest, AttachIsPerThreadAndCounted) {
    EXPECT_EQ(Thread::GetCurrent(), nullptr);
    Thread* first = Thread::Attach(Domain::GetRoot());
    EXPECT_EQ(Thread::Attach(Domain::GetRoot()), first);
    int attached = Thread::GetAttachedCount();
    std::thread other([&] {
        Thread* mine = Thread::Attach(Domain::GetRoot());
        EXPECT_NE(mine, first);
        EXPECT_EQ(Thread::GetAttachedCount(), attached + 1);
        Thread::Detach(mine);
    });
    other.join();
    EXPECT_EQ(Thread::GetAttachedCount(), attached);
    Thread::Detach(first);
    EXPECT_EQ(Thread::GetCurrent(), first) << "one attach is still open";
    Thread::Detach(first);
    EXPECT_EQ(Thread::GetCurrent(), nullptr);
}
