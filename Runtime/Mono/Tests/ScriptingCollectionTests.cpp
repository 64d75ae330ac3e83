#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Runtime/Mono/ScriptingCollection.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/ScriptingGlueTestClasses.h"

using namespace gluetest;

TEST(ScriptingCollectionTest, CollectFreesAnUnreachableCycleAndKeepsAReachableOne)
{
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

TEST(ScriptingCollectionTest, LivenessWalkFromStaticsAndRootsReportsFilterClassOnce)
{
    g_Walk = WalkLog();
    managed::Ref<EngineProxy> fromStatic = managed::New<EngineProxy>();
    managed::Ref<ComponentProxy> fromRoot = managed::New<ComponentProxy>();
    managed::Ref<EngineProxy> shared = managed::New<EngineProxy>();
    managed::Ref<EngineProxy> heldByHandleOnly = managed::New<EngineProxy>();
    uint32_t handle = ScriptingGCHandleNew(heldByHandleOnly.Get());

    Link::s_Root = managed::New<Link>();
    Link::s_Root->m_Target = fromStatic;
    Link::s_Root->m_Next = managed::New<Link>();
    Link::s_Root->m_Next->m_Target = shared;
    managed::Ref<Link> root = managed::New<Link>();
    root->m_Target = fromRoot;
    root->m_Next = managed::New<Link>();
    root->m_Next->m_Target = shared;

    ScriptingLivenessState* state = ScriptingLivenessBegin(
        EngineProxy::StaticClass(), 2, &Report, &g_Walk, [] { ++g_Walk.stops; }, [] { ++g_Walk.starts; });
    EXPECT_EQ(g_Walk.stops, 1);
    ScriptingLivenessFromStatics(state);
    ScriptingLivenessFromRoot(root.Get(), state);
    ScriptingLivenessFromRoot(nullptr, state);
    EXPECT_EQ(g_Walk.starts, 0);
    ScriptingLivenessEnd(state);
    EXPECT_EQ(g_Walk.starts, 1);

    EXPECT_EQ(g_Walk.found, (std::set<managed::Object*>{fromStatic.Get(), fromRoot.Get(), shared.Get()}));
    for (int size : g_Walk.batchSizes)
        EXPECT_LE(size, 2);

    Link::s_Root.Reset();
    ScriptingGCHandleFree(handle);
}
