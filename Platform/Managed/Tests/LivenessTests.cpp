/*
 * Checks which objects the runtime considers alive, and how threads attach to it. A LivenessWalk
 * is started for a filter class, fed from chosen kinds of roots, and hands matching objects in
 * batches to Report, which gathers them in a Found. Asset counts its living instances, and Loader
 * keeps one in a suspended coroutine, so the tests can compare what a walk finds with what is
 * really freed. The thread test pairs each attach with a detach and ends with the thread
 * unattached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

namespace livenesstest {

// Stands for the proxy of an engine asset.
class Asset : public Object {
    MANAGED_CLASS(Asset, Object)
public:
    Asset() { ++s_Live; }
    ~Asset() override { --s_Live; }
    int32_t m_InstanceID = 0;
    // Counts living instances across all tests, so a test compares it with a value taken at its
    // own start instead of with zero.
    static inline int s_Live = 0;
};

class Loader : public Object {
    MANAGED_CLASS(Loader, Object)
public:
    int32_t m_Used = 0;
    // Holds an asset only in a local of its frame while it waits two frames.
    IEnumerator HoldAsset(int32_t instanceID) {
        Ref<Asset> local = New<Asset>();
        local->m_InstanceID = instanceID;
        co_yield nullptr;
        co_yield nullptr;
        // Reading the local after both yields keeps it in the coroutine's frame throughout, and
        // m_Used shows that the asset was still intact at the end.
        m_Used = local->m_InstanceID;
    }
};

}  // namespace livenesstest

MANAGED_REGISTER(livenesstest::Asset, kTestImage, "Test", "Asset") { MANAGED_FIELD(m_InstanceID); }
MANAGED_REGISTER(livenesstest::Loader, kTestImage, "Test", "Loader")
{
    MANAGED_FIELD(m_Used);
    MANAGED_METHOD(HoldAsset);
}

using livenesstest::Asset;
using livenesstest::Loader;

namespace {
// Collects the results of one walk. Batch sizes are kept apart from the objects so that the batch
// limit can be checked as well.
struct Found {
    std::vector<Object*> objects;
    std::vector<int32_t> batchSizes;
    int stops = 0;
    int starts = 0;
};
// Stop and Start take no user data, so they reach the current result through this pointer. It must
// be set before a walk that uses them is created.
Found* g_Found = nullptr;

// Called once per batch, so it appends instead of replacing what earlier batches brought.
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
    // Held only by a C++ local. This walk is not asked for hidden holders, so the object must stay
    // unreported.
    Ref<SpecialNode> unreachable = New<SpecialNode>();

    Found found;
    g_Found = &found;
    {
        // The batch limit is 2. The stop callback has already run when the constructor returns, as
        // the next check shows.
        LivenessWalk walk(SpecialNode::StaticClass(), 2, &Report, &found, &Stop, &Start);
        EXPECT_EQ(found.stops, 1);
        walk.FromStatics();
        walk.FromStrongHandles();
        walk.FromRoot(fromRoot.Get());
        walk.Finish();
    }
    EXPECT_EQ(found.starts, 1);
    // One object comes from the statics, one from the handle and three from the root's list. The
    // list's fourth entry is the one already found through the statics and isn't counted again.
    EXPECT_EQ(found.objects.size(), 5u);
    EXPECT_TRUE(Contains(found, Node::s_Root->m_Next.Get()));
    EXPECT_TRUE(Contains(found, fromHandle.Get()));
    EXPECT_TRUE(Contains(found, fromRoot->m_Children->get_Item(2).Get()));
    EXPECT_FALSE(Contains(found, unreachable.Get()));
    EXPECT_FALSE(Contains(found, Node::s_Root.Get())) << "only objects of the filter class are reported";
    for (int32_t size : found.batchSizes) EXPECT_LE(size, 2);

    GCHandles::Free(handle);
    // The root and its successor refer to each other, so this link is cut first; resetting s_Root
    // alone would leave the pair holding itself.
    Node::s_Root->m_Next.Reset();
    Node::s_Root.Reset();
}

namespace {
// The instance IDs of the assets a walk from the statics and the hidden holders finds.
std::vector<int32_t> FindHeldAssets() {
    Found found;
    g_Found = &found;
    {
        // No callbacks are passed for stopping and starting. The scope ends the walk before its
        // results are read, since Finish isn't called here.
        LivenessWalk walk(Asset::StaticClass(), 8, &Report, &found, nullptr, nullptr);
        walk.FromStatics();
        walk.FromHiddenHolders();
    }
    std::vector<int32_t> ids;
    for (Object* object : found.objects) ids.push_back(static_cast<Asset*>(object)->m_InstanceID);
    // Sorted so that callers can compare whole lists without depending on the order of the walk.
    std::sort(ids.begin(), ids.end());
    return ids;
}
}  // namespace

TEST(LivenessTest, AnAssetHeldOnlyByACoroutineLocalStaysUntilTheCoroutineEnds) {
    const int liveBefore = Asset::s_Live;
    Ref<Loader> loader = New<Loader>();
    uint32_t coroutine = GCHandles::New(loader->HoldAsset(42).GetObject());  // the engine holds coroutines by handle
    // The first step runs the body up to its first yield. Before that, the coroutine's asset would
    // not exist yet.
    ASSERT_TRUE(As<Enumerator>(GCHandles::GetTarget(coroutine))->MoveNext());

    Ref<Asset> inLocal = New<Asset>();
    inLocal->m_InstanceID = 7;
    Ref<Asset> byHandleOnly = New<Asset>();
    byHandleOnly->m_InstanceID = 9;
    uint32_t wrapperHandle = GCHandles::New(byHandleOnly.Get());  // as an engine object holds its proxy
    // Drops the local reference so that the handle alone keeps asset 9 alive.
    byHandleOnly.Reset();

    EXPECT_EQ(FindHeldAssets(), (std::vector<int32_t>{7, 42}))
        << "held from a coroutine frame and a C++ local; a GC handle alone is no root";

    auto step = [coroutine] { return As<Enumerator>(GCHandles::GetTarget(coroutine))->MoveNext(); };
    // Reaches the second yield, so the coroutine is still suspended with its asset. The next step
    // runs to the end and returns false.
    EXPECT_TRUE(step());
    EXPECT_EQ(FindHeldAssets(), (std::vector<int32_t>{7, 42}));
    EXPECT_FALSE(step());
    EXPECT_EQ(loader->m_Used, 42);
    // The two left are inLocal and the asset behind wrapperHandle.
    EXPECT_EQ(Asset::s_Live, liveBefore + 2) << "the coroutine's asset is freed once the coroutine ends";
    inLocal.Reset();
    EXPECT_TRUE(FindHeldAssets().empty());

    GCHandles::Free(coroutine);
    GCHandles::Free(wrapperHandle);
    EXPECT_EQ(Asset::s_Live, liveBefore);
}

TEST(ThreadTest, AttachIsPerThreadAndCounted) {
    EXPECT_EQ(Thread::GetCurrent(), nullptr);
    Thread* first = Thread::Attach(Domain::GetRoot());
    EXPECT_EQ(Thread::Attach(Domain::GetRoot()), first);
    int attached = Thread::GetAttachedCount();
    std::thread other([&] {
        // The second thread gets a Thread of its own and must detach it before it ends, or the
        // count checked after the join would stay one too high.
        Thread* mine = Thread::Attach(Domain::GetRoot());
        EXPECT_NE(mine, first);
        EXPECT_EQ(Thread::GetAttachedCount(), attached + 1);
        Thread::Detach(mine);
    });
    other.join();
    EXPECT_EQ(Thread::GetAttachedCount(), attached);
    // This thread attached twice, so the first detach only undoes the repeated attach.
    Thread::Detach(first);
    EXPECT_EQ(Thread::GetCurrent(), first) << "one attach is still open";
    Thread::Detach(first);
    EXPECT_EQ(Thread::GetCurrent(), nullptr);
}
