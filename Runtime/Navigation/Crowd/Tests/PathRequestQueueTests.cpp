/*
 * Checks how the path queue hands out handles, spends its iteration budget and lets go of results.
 * Searches run on a strip of squares, where the length of a search follows from the squares
 * between its ends, so budgets can be counted exactly. A request reads as status 0 until an update
 * begins it, then as running, then as finished. Its handle turns to failed once the result is
 * taken or has lain too long.
 */
#include <gtest/gtest.h>

#include "Runtime/Navigation/Crowd/dtPathRequestQueue.h"
#include "Runtime/Navigation/TileLibrary/Tests/TileLibraryTestMesh.h"

using namespace tilelibrarytest;

namespace pathrequestqueuetests
{
// A strip of 250 squares: the search from its first square to its last one takes 250 iterations.
navtiles::TileSet LongStrip()
{
    navtiles::Tile strip;
    navtiles::AddStrip(strip, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 250);
    navtiles::TileSet set;
    // Wide enough for the strip, whose 250 squares of 1 m lie in one tile.
    set.tileWidth = 300.0f;
    set.tiles.push_back(strip);
    return set;
}

class PathRequestQueueTest : public ::testing::Test
{
protected:
    PathRequestQueueTest() : m_Mesh(LongStrip()) {}
    void SetUp() override
    {
        ASSERT_EQ(m_Mesh.status(), kStatusSucceeded);
        ASSERT_TRUE(m_Queue.init(256, 4096, &m_Mesh.mesh()));
    }
    uint32_t Request(int from, int to)
    {
        // Square n covers x from n to n + 1, so both points are the centres of their squares.
        const float start[3] = {float(from) + 0.5f, 0, 0.5f}, end[3] = {float(to) + 0.5f, 0, 0.5f};
        return m_Queue.request(m_Mesh.ref(0, from), m_Mesh.ref(0, to), start, end, m_Mesh.filter());
    }

    TestMesh m_Mesh;
    dtPathRequestQueue m_Queue;
};

// Zero is never a valid handle, which lets it stand for a refused request; asking for its status
// gives failure, as does a handle not yet given out.
TEST_F(PathRequestQueueTest, HandlesStartAtOneAndANinthRequestWhileEightAreBusyGetsNone)
{
    for (uint32_t expected = 1; expected <= 8; ++expected)
        EXPECT_EQ(Request(0, 1), expected);
    EXPECT_EQ(Request(0, 1), 0u);
    EXPECT_EQ(m_Queue.getRequestStatus(0), kStatusFailed);
    EXPECT_EQ(m_Queue.getRequestStatus(9), kStatusFailed);
}

TEST_F(PathRequestQueueTest, ABudgetOfAHundredFinishesA250IterationSearchInTheThirdUpdate)
{
    const uint32_t longSearch = Request(0, 249);
    const uint32_t shortSearch = Request(0, 1);
    m_Queue.update(100);
    EXPECT_TRUE(dtStatusRunning(m_Queue.getRequestStatus(longSearch)));
    m_Queue.update(100);
    EXPECT_TRUE(dtStatusRunning(m_Queue.getRequestStatus(longSearch)));
    // The search behind it has not begun: the budget ran out on the first.
    EXPECT_EQ(m_Queue.getRequestStatus(shortSearch), 0u);
    m_Queue.update(100);
    EXPECT_EQ(m_Queue.getRequestStatus(longSearch), kStatusSucceeded);
    // The 50 iterations left over were enough for it.
    EXPECT_EQ(m_Queue.getRequestStatus(shortSearch), kStatusSucceeded);

    dtPolyRef path[256];
    int count = 0;
    uint32_t counter = 0;
    EXPECT_EQ(m_Queue.getPathResult(longSearch, path, 256, &count, &counter), kStatusSucceeded);
    EXPECT_EQ(count, 250);
    EXPECT_EQ(path[249], m_Mesh.ref(0, 249));
    EXPECT_EQ(counter, m_Mesh.mesh().changeCounter());
    // Taking the result released the entry, so the handle works only once.
    EXPECT_EQ(m_Queue.getRequestStatus(longSearch), kStatusFailed);
    EXPECT_EQ(m_Queue.getPathResult(longSearch, path, 256, &count, &counter), kStatusFailed);
}

TEST_F(PathRequestQueueTest, AResultNobodyTakesIsFreedAtTheThirdVisitAfterItFinished)
{
    const uint32_t handle = Request(0, 3);
    m_Queue.update(100);
    ASSERT_EQ(m_Queue.getRequestStatus(handle), kStatusSucceeded);
    m_Queue.update(100);
    m_Queue.update(100);
    // Two visits after the one that finished it, the result can still be taken; the next visit
    // frees it.
    EXPECT_EQ(m_Queue.getRequestStatus(handle), kStatusSucceeded);
    m_Queue.update(100);
    EXPECT_EQ(m_Queue.getRequestStatus(handle), kStatusFailed);
    // Its entry is free again.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(Request(0, 1), 0u);
}

TEST_F(PathRequestQueueTest, RestartingBeginsARunningSearchAgainAndLeavesOthersAlone)
{
    const uint32_t running = Request(0, 249);
    const uint32_t finished = Request(0, 1);
    // Enough for both: 250 iterations for the long search and 50 left for the short one.
    m_Queue.update(300);
    ASSERT_EQ(m_Queue.getRequestStatus(finished), kStatusSucceeded);
    m_Queue.restartIfRunning(finished);
    // A handle that belongs to no request is ignored.
    m_Queue.restartIfRunning(12345);
    EXPECT_EQ(m_Queue.getRequestStatus(finished), kStatusSucceeded);

    const uint32_t again = Request(0, 249);
    m_Queue.update(100);
    ASSERT_TRUE(dtStatusRunning(m_Queue.getRequestStatus(again)));
    m_Queue.restartIfRunning(again);
    // Back to not begun: the 100 iterations already spent are given up.
    EXPECT_EQ(m_Queue.getRequestStatus(again), 0u);
    EXPECT_EQ(m_Queue.getRequestStatus(running), kStatusSucceeded);
}
}  // namespace pathrequestqueuetests
