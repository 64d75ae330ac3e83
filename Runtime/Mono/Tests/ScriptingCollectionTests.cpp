/*
 * Checks the garbage collector and the liveness walk against small graphs of script objects. The
 * first test counts Link instances to see which cycles a collection frees. The second builds a
 * graph and walks it from statics and from one root, while Report and the two lambdas gather what
 * they are told in the shared g_Walk. That log must be reset before a walk, since an object
 * already in its set counts as a duplicate.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Runtime/Mono/ScriptingCollection.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/ScriptingGlueTestClasses.h"

using namespace gluetest;

TEST(ScriptingCollectionTest, CollectFreesAnUnreachableCycleAndKeepsAReachableOne)
{
    // Garbage left by earlier tests has to go before the baseline is read, or the later collection
    // would free it too and spoil the counts.
    ScriptingCollectGarbage();
    const int liveBefore = Link::s_Live;
    managed::Ref<Link> kept = managed::New<Link>();
    kept->m_Next = managed::New<Link>();
    kept->m_Next->m_Next = kept;
    {
        managed::Ref<Link> lost = managed::New<Link>();
        lost->m_Next = managed::New<Link>();
        lost->m_Next->m_Next = lost;
    }
    EXPECT_EQ(Link::s_Live, liveBefore + 4);  // counting alone cannot free a cycle
    ScriptingCollectGarbage();
    EXPECT_EQ(Link::s_Live, liveBefore + 2);
    EXPECT_EQ(kept->m_Next->m_Next.Get(), kept.Get());
    // Cuts the kept cycle by hand, so plain reference counting can free both links when kept goes
    // out of scope.
    kept->m_Next->m_Next.Reset();
}

namespace
{
struct WalkLog
{
    std::vector<int> batchSizes;
    std::set<managed::Object*> found;
    int stops = 0;
    int starts = 0;
};
WalkLog g_Walk;

void Report(managed::Object** objects, int32_t count, void* userData)
{
    auto* log = static_cast<WalkLog*>(userData);
    log->batchSizes.push_back(count);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_TRUE(log->found.insert(objects[i]).second) << "reported twice";
}
}  // namespace

TEST(ScriptingCollectionTest, LivenessWalkFromStaticsHiddenHoldersAndRootsReportsFilterClassOnce)
{
    g_Walk = WalkLog();
    // Engine code holds script objects through GC handles: seen by the walk, never roots.
    managed::Ref<EngineProxy> heldByHandleOnly = managed::New<EngineProxy>();
    uint32_t proxyHandle = ScriptingGCHandleNew(heldByHandleOnly.Get());
    heldByHandleOnly.Reset();

    Link::s_Root = managed::New<Link>();
    Link::s_Root->m_Target = managed::New<EngineProxy>();
    Link::s_Root->m_Next = managed::New<Link>();
    Link::s_Root->m_Next->m_Target = managed::New<EngineProxy>();
    managed::Object* fromStatic = Link::s_Root->m_Target.Get();
    managed::Object* shared = Link::s_Root->m_Next->m_Target.Get();

    managed::Ref<Link> root = managed::New<Link>();  // a behaviour's instance, held by its handle
    root->m_Target = managed::New<ComponentProxy>();
    root->m_Next = managed::New<Link>();
    // The same proxy now hangs under both the static and the root, so a walk that forgot what it
    // had visited would insert it twice and fail in Report.
    root->m_Next->m_Target = Link::s_Root->m_Next->m_Target;
    managed::Object* fromRoot = root->m_Target.Get();
    uint32_t rootHandle = ScriptingGCHandleNew(root.Get());
    root.Reset();

    managed::Ref<EngineProxy> inLocal = managed::New<EngineProxy>();  // held where the walk cannot see

    ScriptingLivenessState* state = ScriptingLivenessBegin(
        EngineProxy::StaticClass(), 2, &Report, &g_Walk, [] { ++g_Walk.stops; }, [] { ++g_Walk.starts; });
    EXPECT_EQ(g_Walk.stops, 1);
    ScriptingLivenessFromStatics(state);
    ScriptingLivenessFromRoot(ScriptingGCHandleGetTarget(rootHandle), state);
    ScriptingLivenessFromRoot(nullptr, state);
    EXPECT_EQ(g_Walk.starts, 0);
    ScriptingLivenessEnd(state);
    EXPECT_EQ(g_Walk.starts, 1);

    // The object held only by a handle is missing here, while inLocal is found although no walked
    // object refers to it. The ComponentProxy in fromRoot shows that classes derived from the
    // filter class pass.
    EXPECT_EQ(g_Walk.found, (std::set<managed::Object*>{fromStatic, fromRoot, shared, inLocal.Get()}));
    for (int size : g_Walk.batchSizes)
        EXPECT_LE(size, 2);

    Link::s_Root.Reset();
    ScriptingGCHandleFree(rootHandle);
    ScriptingGCHandleFree(proxyHandle);
}
