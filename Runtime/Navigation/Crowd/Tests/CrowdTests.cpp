/*
 * Runs the crowd simulation through small scenes and checks the agent records, move requests and
 * path queue after each step. A scene is a fixture with its own mesh and crowd: agents are added,
 * given destinations, and moved on by updates of fixed length. Destinations wait as move requests
 * until an update takes them up, so many tests look at the state both before and after one. Where
 * walking into a situation would take long, positions and velocities are written into the records
 * and a single update is judged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Navigation/Crowd/Tests/CrowdTestSupport.h"
#include "Runtime/Navigation/Crowd/dtCrowdMath.h"

using namespace crowdtest;

namespace crowdtests
{
// With its only agent removed, the crowd has nobody to move, and the update must return before it
// spends search iterations on the queue.
TEST(CrowdTest, AnUpdateWithoutActiveAgentsChangesNothingNotEvenTheQueue)
{
    CrowdFixture f(Floor(10, 1));
    const int index = f.Add(1.5f, 1.5f);
    // removeAgent writes -1 through its pointer, so it gets a copy of the index.
    int removed = index;
    f.crowd.removeAgent(&removed);
    EXPECT_EQ(removed, -1);
    const float a[3] = {0.5f, 0, 0.5f}, b[3] = {9.5f, 0, 9.5f};
    const uint32_t handle =
        f.crowd.pathQueue().request(f.mesh.nearest(0.5f, 0, 0.5f), f.mesh.nearest(9.5f, 0, 9.5f), a, b, f.mesh.filter());
    f.Update();
    // Zero is the status of a request that was accepted but not begun; a queue that had been run
    // would show a running or finished search.
    EXPECT_EQ(f.crowd.pathQueue().getRequestStatus(handle), 0u);
    EXPECT_EQ(f.crowd.activeAgentCount(), 0);
}

// The fixture starts with four slots, and the fifth agent doubles them to eight while the indices
// already given out stay in sequence.
TEST(CrowdTest, AFifthAgentGrowsTheCrowdAndFreedSlotsAreReusedLastFreedFirst)
{
    CrowdFixture f(Floor(10, 1));
    EXPECT_EQ(f.crowd.agentCapacity(), 4);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.Add(0.5f + float(i), 0.5f), i);
    EXPECT_EQ(f.crowd.agentCapacity(), 8);
    int one = 1, three = 3;
    f.crowd.removeAgent(&one);
    f.crowd.removeAgent(&three);
    // Slot 1 was freed first and slot 3 last, so 3 comes back before 1. With both in use again,
    // the next agent gets 5, the first slot never used.
    EXPECT_EQ(f.Add(5.5f, 5.5f), 3);
    EXPECT_EQ(f.Add(6.5f, 5.5f), 1);
    EXPECT_EQ(f.Add(7.5f, 5.5f), 5);
}

TEST(CrowdTest, AnAgentTooFarFromTheMeshIsNotAddedAndTheNextTakesItsSlot)
{
    CrowdFixture f(Floor(10, 1));
    f.Add(1.5f, 1.5f);
    const float far[3] = {50, 0, 50};
    // Starts at a value other than -1, so the check below shows that the refusal itself writes -1.
    int index = 7;
    EXPECT_FALSE(f.crowd.addAgent(far, Params(), &index));
    EXPECT_EQ(index, -1);
    // Slot 1 directly follows the first agent's slot 0: the refused attempt used up none.
    EXPECT_EQ(f.Add(2.5f, 2.5f), 1);
}

TEST(CrowdTest, TheActiveAgentsAreSplitIntoJobsOfAtLeastFifty)
{
    struct Case
    {
        int workers, agents, jobs;
    };
    // Two limits meet here. By size, 149 agents make 149 / 50 = 2 jobs, and 49 still make one. By
    // workers, 800 agents would make 16 jobs but one worker allows 8, and 1000 agents would make
    // 20 but eight workers get 16. With no workers there is one job, even for 1000 agents.
    const Case cases[] = {{0, 49, 1}, {8, 49, 1}, {0, 1000, 1}, {3, 100, 2}, {1, 800, 8}, {8, 1000, 16}, {3, 149, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(dtCrowdJobCount(c.workers, c.agents), c.jobs) << c.workers << " workers, " << c.agents << " agents";

    for (const Case& c : {Case{3, 100, 2}, Case{8, 49, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.agents << " agents");
        // Declared before the fixture, so the scheduler is still alive when the crowd that holds
        // on to it is destroyed.
        JobScheduler scheduler(c.workers, JobScheduler::kGroupCount, -1);
        CrowdFixture f(Floor(10, 1));
        f.crowd.setJobScheduler(&scheduler);
        // One agent per square, row by row: agent 37 stands at (7.5, 3.5), and 100 agents fill the
        // floor.
        for (int i = 0; i < c.agents; ++i)
            f.Add(0.5f + float(i % 10), 0.5f + float(i / 10));
        f.Update();
        ASSERT_EQ(f.crowd.jobCount(), c.jobs);
        // Slices must join without gap or overlap, or an agent would be skipped or updated by two
        // jobs. Both cases divide evenly, 100 into 50 and 50, so the exact count can be asked for.
        int first = 0;
        for (int k = 0; k < c.jobs; ++k)
        {
            EXPECT_EQ(f.crowd.jobSlice(k).first, first);
            EXPECT_EQ(f.crowd.jobSlice(k).count, c.agents / c.jobs);
            first += f.crowd.jobSlice(k).count;
        }
    }
}

TEST(CrowdTest, AFreshAgentIsAtItsTargetAndAWarpMovesOnlyTheWalkingAgentsPosition)
{
    CrowdFixture f(Floor(10, 1));
    const int index = f.Add(1.5f, 1.5f);
    // Without a destination the corridor ends where the agent stands, so nothing remains to be
    // walked.
    EXPECT_EQ(f.crowd.getRemainingDistance(index), 0.0f);

    ASSERT_TRUE(f.Destine(index, 8.5f, 1.5f));
    f.Update();
    ASSERT_EQ(f.Agent(index).state, kAgentWalking);
    const dtAgentCorridor before = f.Agent(index).corridor;
    // The polygons are copied into a vector, so the later comparison covers the length of the path
    // as well as its entries.
    const std::vector<dtPolyRef> path(before.path, before.path + before.count);
    // Two rows away from the corridor's position, so a corridor that moved along with the agent
    // would show at once.
    const float warped[3] = {1.5f, 0, 3.5f};
    f.crowd.warpAgent(index, warped);
    EXPECT_EQ(f.Agent(index).position[2], 3.5f);
    EXPECT_EQ(f.Agent(index).corridor.position[2], before.position[2]);
    EXPECT_EQ(std::vector<dtPolyRef>(f.Agent(index).corridor.path, f.Agent(index).corridor.path + f.Agent(index).corridor.count),
              path);
    // The next update slides the corridor after it.
    f.Update();
    const dtSimAgent& agent = f.Agent(index);
    EXPECT_EQ(agent.corridor.firstPolygon(), f.mesh.nearest(agent.position[0], 0, agent.position[2]));
    // The tolerance leaves room for the walking done in that update: 3.5 m/s for 0.1 s is 0.35 m.
    EXPECT_NEAR(agent.position[2], 3.5f, 0.5f);
}

TEST(CrowdTest, TwoDestinationsBeforeAnUpdateLeaveTheSecondAndAMoveWithoutRequestOnlyMovesTheTarget)
{
    CrowdFixture f(Floor(10, 1));
    const int index = f.Add(1.5f, 1.5f);
    ASSERT_TRUE(f.Destine(index, 8.5f, 1.5f));
    ASSERT_TRUE(f.Destine(index, 8.5f, 8.5f));
    // The second call replaced the waiting request of the same agent rather than adding one behind
    // it.
    ASSERT_EQ(f.crowd.moveRequestCount(), 1);
    EXPECT_EQ(f.crowd.moveRequest(0).targetPosition[2], 8.5f);
    f.Update();
    EXPECT_EQ(f.crowd.moveRequestCount(), 0);
    EXPECT_EQ(f.Agent(index).corridor.target[2], 8.5f);
    EXPECT_EQ(f.Agent(index).corridor.lastPolygon(), f.mesh.nearest(8.5f, 0, 8.5f));

    // One square beside the old target. This call queues a retarget, which shifts the end of the
    // present corridor instead of asking for a new path.
    const float moved[3] = {7.5f, 0, 8.5f};
    ASSERT_TRUE(f.crowd.moveAgentDestination(index, f.mesh.nearest(7.5f, 0, 8.5f), moved));
    EXPECT_EQ(f.crowd.moveRequest(0).state, kRequestRetarget);
    f.Update();
    EXPECT_EQ(f.crowd.moveRequestCount(), 0);
    EXPECT_EQ(f.Agent(index).corridor.target[0], 7.5f);
    // The agent's own mark must be cleared together with the list entry, or the two would disagree
    // about whether a request is waiting.
    EXPECT_EQ(f.Agent(index).hasRequest, 0);
}

// The queue is filled with searches that belong to no agent, so the crowd's own request finds no
// entry. It must stay pending and be tried again, and meanwhile the agent keeps the path it has.
TEST(CrowdTest, WithTheQueueFullARequestWaitsAndTheAgentKeepsItsCorridor)
{
    CrowdFixture f(Floor(10, 1));
    const int index = f.Add(0.5f, 0.5f);
    ASSERT_TRUE(f.Destine(index, 9.5f, 9.5f));
    f.Update();
    // A long corridor is needed here: if it were cut short later while the request waits, the
    // count would show it.
    ASSERT_GT(f.Agent(index).corridor.count, 2);
    const float a[3] = {0.5f, 0, 9.5f}, b[3] = {9.5f, 0, 0.5f};
    for (int i = 0; i < kPathQueueEntries; ++i)
        ASSERT_NE(f.crowd.pathQueue().request(f.mesh.nearest(0.5f, 0, 9.5f), f.mesh.nearest(9.5f, 0, 0.5f), a, b,
                                              f.mesh.filter()),
                  0u);
    ASSERT_TRUE(f.Destine(index, 9.5f, 0.5f));
    f.Update();
    ASSERT_EQ(f.crowd.moveRequestCount(), 1);
    EXPECT_EQ(f.crowd.moveRequest(0).state, kRequestPending);
    EXPECT_GT(f.Agent(index).corridor.count, 2);
    // Still the old destination's polygon, although the new one has been asked for.
    EXPECT_EQ(f.Agent(index).corridor.lastPolygon(), f.mesh.nearest(9.5f, 0, 9.5f));
    // The results nobody takes are freed after a few updates; then the request goes in.
    for (int i = 0; i < 10 && f.crowd.moveRequestCount() > 0; ++i)
        f.Update();
    EXPECT_EQ(f.crowd.moveRequestCount(), 0);
    EXPECT_EQ(f.Agent(index).corridor.lastPolygon(), f.mesh.nearest(9.5f, 0, 0.5f));
}

// Each agent walks its own row towards a target six squares away, and the rows lie 2 m apart.
// Being stopped, the agents stay at their starts, so the order found depends on the scheduling of
// searches and not on who got further.
TEST(CrowdTest, WalkingAgentsGetTheirSearchShortcutsOnePerUpdateInListOrder)
{
    CrowdFixture f(Floor(10, 1));
    std::vector<int> agents;
    for (int i = 0; i < 5; ++i)
    {
        const float z = 0.5f + 2.0f * float(i);
        agents.push_back(f.Add(0.5f, z));
        ASSERT_TRUE(f.Destine(agents.back(), 6.5f, z));
        f.crowd.setAgentStopped(agents.back(), true);
    }
    std::vector<int> order;
    // The bound of 15 updates, 1.5 s, ends the loop if some agent never gets its turn.
    for (int update = 0; update < 15 && order.size() < 5; ++update)
    {
        f.Update();
        // A timer at exactly zero after an update marks an agent whose search was made in it.
        for (int agent : agents)
            if (f.Agent(agent).shortcutTimer == 0.0f)
                order.push_back(agent);
    }
    EXPECT_EQ(order, agents);
    // The shortcut must not cut away the path to the distant target.
    for (int agent : agents)
        EXPECT_GE(f.Agent(agent).corridor.count, 3);
}

// Two islands, x 0..4 and 6..10, joined by a baked connection 3 m long.
navtiles::TileSet Islands()
{
    // Five squares of 2 m cover x 0 to 10; erasing the one at index 2 takes out x 4 to 6 and
    // leaves the gap.
    navtiles::Tile tile = tilelibrarytest::GridTile(0, 0, 5, 1, 2.0f);
    tile.polygons.erase(tile.polygons.begin() + 2);
    tile.connections.push_back({{3.5f, 0, 1}, {6.5f, 0, 1}, 0.5f, true, 0, -1.0f, 0});
    navtiles::TileSet set;
    set.tiles.push_back(tile);
    return set;
}

// Follows one agent along the link update by update, then sends a second one after it. The link
// holds a single agent at a time, so the second has to stop at the entry and gets on only in an
// update that finds the link free.
TEST(CrowdTest, AnAgentCrossesALinkAtTwiceItsSpeedAfterALeadInAndAnotherWaitsTillItIsFree)
{
    CrowdFixture f(Islands());
    const dtSimAgentParams params = Params(kAgentAvoid | kAgentAutoTraverseLinks | kAgentAutoBraking);
    const float dt = 0.02f;
    // 2 x 3.5 m/s x 0.02 s = 0.14 m per update, fine enough to tell the lead-in from the crossing.
    const float stride = 2.0f * 3.5f * dt;
    const int first = f.Add(1.0f, 1.0f, params);
    ASSERT_TRUE(f.Destine(first, 9.0f, 1.0f));
    for (int i = 0; i < 100 && f.Agent(first).state != kAgentOnLink; ++i)
        f.Update(1, dt);
    ASSERT_EQ(f.Agent(first).state, kAgentOnLink);
    // Kept as a reference, so the later checks read the progress as the updates advance it.
    const dtLinkTraversal& traversal = *f.crowd.getLinkTraversal(first);
    EXPECT_EQ(traversal.length, 3.0f);
    EXPECT_EQ(traversal.entry[0], 3.5f);
    EXPECT_EQ(traversal.exit[0], 6.5f);
    // The lead-in is 0.15 x 3 = 0.45 m (below 2.25 x the radius); the update that entered the link
    // already went one stride along it.
    EXPECT_FLOAT_EQ(traversal.progress, stride);
    // During the lead-in the agent goes from where it left the walkway to the link's entry, here
    // 0.14 / 0.45, about 31 percent of that way.
    EXPECT_FLOAT_EQ(f.Agent(first).position[0],
                    traversal.start[0] + (3.5f - traversal.start[0]) * stride / 0.45f);
    // The reported velocity is the plain maximum speed, not the doubled pace at which the link is
    // crossed.
    EXPECT_FLOAT_EQ(f.Agent(first).velocity[0], 3.5f);
    for (int i = 0; i < 3; ++i)
        f.Update(1, dt);
    EXPECT_FLOAT_EQ(traversal.progress, 4.0f * stride);
    // Four strides make 0.56 m, 0.11 m past the lead-in. The remaining 2.55 m of progress are
    // spread over the whole 3 m link, so x is 3.5 + 3 x 0.11 / 2.55, about 3.63.
    EXPECT_FLOAT_EQ(f.Agent(first).position[0], 3.5f + 3.0f * (4.0f * stride - 0.45f) / (3.0f - 0.45f));

    const int second = f.Add(2.0f, 1.0f, params);
    ASSERT_TRUE(f.Destine(second, 9.0f, 1.0f));
    // Set only if waiting was really seen; without it the loop could pass with the second agent
    // still on its way.
    bool waited = false;
    for (int i = 0; i < 100 && f.Agent(first).state == kAgentOnLink; ++i)
    {
        f.Update(1, dt);
        // Leaves before the checks on the second agent, whose state in this very update is
        // examined after the loop.
        if (f.Agent(first).state != kAgentOnLink)
            break;
        EXPECT_NE(f.Agent(second).state, kAgentOnLink);
        if (f.Agent(second).state == kAgentWaitingForLink)
        {
            waited = true;
            EXPECT_EQ(f.Agent(second).desiredSpeed, 0.0f);
        }
    }
    EXPECT_TRUE(waited);
    ASSERT_EQ(f.Agent(first).state, kAgentWalking);
    // The link became free in this update, but the waiting agent takes it only in the next one.
    EXPECT_EQ(f.Agent(second).state, kAgentWaitingForLink);
    f.Update(1, dt);
    EXPECT_EQ(f.Agent(second).state, kAgentOnLink);
}

TEST(CrowdTest, NearThePathEndAnAgentBrakesAndCloserArrivesExactlyOnTheTarget)
{
    // A single polygon for the whole floor, so the way to the target is straight and only the
    // distance matters.
    CrowdFixture f(Floor(10, 10));
    const int index = f.Add(2.0f, 5.0f);
    ASSERT_TRUE(f.Destine(index, 5.0f, 5.0f));
    f.Update();
    ASSERT_EQ(f.Agent(index).state, kAgentWalking);

    struct Case
    {
        float distance;
        bool arrives;
    };
    // At 2 m/s an update covers 0.2 m. From 0.5 m the agent can still slow down; from 0.15 m it
    // would run past the target and is put on it instead.
    for (const Case& c : {Case{0.5f, false}, Case{0.15f, true}})
    {
        SCOPED_TRACE(c.distance);
        dtSimAgent& agent = f.Edit(index);
        navVset(agent.position, 5.0f - c.distance, 0, 5.0f);
        // The corridor has a position of its own; both are set, or the update would first have to
        // slide it after the agent.
        navVcopy(agent.corridor.position, agent.position);
        navVset(agent.velocity, 2.0f, 0, 0);
        f.Update();
        EXPECT_EQ(f.Agent(index).braking, 1);
        if (c.arrives)
        {
            // Exact equality is meant: arrival copies the target rather than coming close to it.
            EXPECT_EQ(f.Agent(index).position[0], 5.0f);
            EXPECT_EQ(f.Agent(index).position[2], 5.0f);
            EXPECT_EQ(f.Agent(index).velocity[0], 0.0f);
            EXPECT_EQ(f.Agent(index).remainingDistance, 0.0f);
        }
        else
        {
            // Stopping from 2 m/s within 0.5 m takes 4 / (2 x 0.5) = 4 m/s², which leaves 2 - 4 x
            // 0.1 = 1.6 m/s after one update.
            EXPECT_FLOAT_EQ(f.Agent(index).desiredSpeed, 1.6f);
        }
    }
}

// Agents on the same point have no direction between them to be pushed along. Both must still part
// in the first update, and to opposite sides, so the side comes from the heading and the slot
// order.
TEST(CrowdTest, TwoAgentsOnOnePointMoveApartSidewaysBySlot)
{
    CrowdFixture f(Floor(10, 10));
    const int a = f.Add(5.0f, 5.0f), b = f.Add(5.0f, 5.0f);
    ASSERT_TRUE(f.Destine(a, 9.0f, 5.0f));
    ASSERT_TRUE(f.Destine(b, 9.0f, 5.0f));
    f.Update();
    // Heading along +x: the higher slot goes to +z, the lower to -z.
    EXPECT_GT(f.Agent(b).position[2], 5.0f);
    EXPECT_LT(f.Agent(a).position[2], 5.0f);
}

TEST(CrowdTest, NeighboursAreTheBodiesAboutToMeetAtOrAboveTheAgentsPriority)
{
    struct Case
    {
        const char* name;
        // Distance between the two bodies, not their centres: with radii of 0.5 m the centres are
        // 1 + gap apart, and a negative gap is an overlap.
        float gap;
        float closing;
        int otherPriority;
        // The y position of the other agent, not the height of its body. At 2.5 it stands above
        // the agent, which is 2 m tall.
        float otherHeight;
        bool neighbour;
        // Seconds until the bodies touch, gap / closing: 1.5 m at 1 m/s gives 1.5. It is zero for
        // bodies in contact and is compared only for neighbours.
        float time;
    };
    const Case cases[] = {
        {"still and apart", 1.0f, 0.0f, 49, 0.0f, false, 0.0f},
        {"touching", 0.0f, 0.0f, 49, 0.0f, true, 0.0f},
        {"overlapping", -0.3f, 0.0f, 49, 0.0f, true, 0.0f},
        {"closing, 1.5 m apart", 1.5f, 1.0f, 49, 0.0f, true, 1.5f},
        {"closing, 2.5 m apart", 2.5f, 1.0f, 49, 0.0f, false, 0.0f},
        {"more important", 0.0f, 0.0f, 60, 0.0f, true, 0.0f},
        {"less important", 0.0f, 0.0f, 30, 0.0f, false, 0.0f},
        {"on the agent's head", 0.0f, 0.0f, 49, 2.5f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CrowdFixture f(Floor(10, 10));
        const int agent = f.Add(2.0f, 5.0f);
        dtSimAgentParams otherParams = Params();
        otherParams.priority = c.otherPriority;
        const int other = f.Add(3.0f + c.gap, 5.0f, otherParams);
        // Neither agent has a destination; the velocity is written into the record so that the
        // update finds the pair closing at just this speed.
        navVset(f.Edit(agent).velocity, c.closing, 0, 0);
        f.Edit(other).position[1] = c.otherHeight;
        f.Update();
        const dtSimAgent& result = f.Agent(agent);
        ASSERT_EQ(result.neighbourCount, c.neighbour ? 1 : 0);
        if (c.neighbour)
        {
            // The id is the other agent's slot, 1, as it was added second.
            EXPECT_EQ(result.neighbours[0].id, 1);
            EXPECT_FLOAT_EQ(result.neighbours[0].time, c.time);
        }
    }
}

// Two agents walk at each other along one line. With equal priorities both swerve; when the first
// has 60 against 49, it does not even list the other as a neighbour and holds its course.
TEST(CrowdTest, AHeadOnNeighbourOfEqualPriorityIsAvoidedByBothAndAMoreImportantOneOnlyByTheOther)
{
    for (const int firstPriority : {49, 60})
    {
        SCOPED_TRACE(firstPriority);
        CrowdFixture f(Floor(10, 10));
        dtSimAgentParams important = Params();
        important.priority = firstPriority;
        const int first = f.Add(2.0f, 5.0f, important);
        const int second = f.Add(8.0f, 5.0f);
        ASSERT_TRUE(f.Destine(first, 9.0f, 5.0f));
        ASSERT_TRUE(f.Destine(second, 1.0f, 5.0f));
        // Stops the scene within 3 m, while the agents are still in front of each other; the count
        // of 20 ends it if they never get there.
        for (int i = 0; i < 20 && f.Agent(second).position[0] - f.Agent(first).position[0] > 3.0f; ++i)
            f.Update();
        const dtSimAgent& a = f.Agent(first);
        const dtSimAgent& b = f.Agent(second);
        ASSERT_GT(b.neighbourCount, 0);
        // The desired velocity points along the line, so a differing z is a sideways swerve.
        EXPECT_NE(b.avoidanceVelocity[2], b.desiredVelocity[2]);
        if (firstPriority == 49)
        {
            ASSERT_GT(a.neighbourCount, 0);
            EXPECT_NE(a.avoidanceVelocity[2], a.desiredVelocity[2]);
        }
        else
        {
            EXPECT_EQ(a.neighbourCount, 0);
            // With no neighbours the desired velocity must pass through avoidance unchanged, hence
            // equality and not nearness.
            EXPECT_EQ(a.avoidanceVelocity[0], a.desiredVelocity[0]);
            EXPECT_EQ(a.avoidanceVelocity[2], a.desiredVelocity[2]);
        }
    }
}

// The result must not depend on how agents are shared out among threads. At fifty agents or more
// per job, 60 agents stay in one job even with workers, while 200 can be split.
TEST(CrowdTest, TheSameSceneGivesBitIdenticalPositionsWithOneJobAndWithFourWorkers)
{
    for (const int agents : {60, 200})
    {
        SCOPED_TRACE(agents);
        std::vector<std::vector<float>> runs;
        for (const int workers : {0, 4})
        {
            JobScheduler scheduler(workers, JobScheduler::kGroupCount, -1);
            CrowdFixture f(Floor(20, 1));
            f.crowd.setJobScheduler(&scheduler);
            // Seeded anew for each run, so both draw the same scene. The order in which a call's
            // arguments are drawn is left to the compiler, but both runs pass through the same
            // calls.
            std::mt19937 random(1234);
            std::uniform_real_distribution<float> place(0.5f, 19.5f);
            std::vector<int> indices;
            for (int i = 0; i < agents; ++i)
            {
                dtSimAgentParams params = Params();
                params.radius = 0.3f;
                // Priorities 48 to 50, so that some pairs avoid each other and in others only one
                // gives way.
                params.priority = int(random() % 3) + 48;
                indices.push_back(f.Add(place(random), place(random), params));
                f.Destine(indices.back(), place(random), place(random));
            }
            f.Update(40, 0.05f);
            EXPECT_EQ(f.crowd.jobCount(), workers == 0 ? 1 : dtCrowdJobCount(4, agents));
            std::vector<float> positions;
            for (int index : indices)
                positions.insert(positions.end(), f.Agent(index).position, f.Agent(index).position + 3);
            runs.push_back(positions);
        }
        // Must hold before the bytes are compared, as the length is taken from the first run
        // alone.
        ASSERT_EQ(runs[0].size(), runs[1].size());
        // Compares bits, which is stricter than comparing values: 0.0 and -0.0 would count as
        // different.
        EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)), 0);
    }
}

TEST(CrowdTest, ObstacleSlotsStartZeroedWhenReusedAndAvoidanceTypesAboveFourTakeTheLastSlot)
{
    CrowdFixture f(Floor(10, 1));
    int obstacle = -1;
    ASSERT_TRUE(f.crowd.addObstacle(&obstacle));
    const float position[3] = {1, 2, 3};
    f.crowd.setObstaclePosition(obstacle, position);
    f.crowd.setObstacleVelocity(obstacle, position);
    f.crowd.setObstacleShape(obstacle, 2.0f, 3.0f);
    const int first = obstacle;
    f.crowd.removeObstacle(&obstacle);
    EXPECT_EQ(obstacle, -1);
    ASSERT_TRUE(f.crowd.addObstacle(&obstacle));
    // The same slot must come back, or the zeros below would say nothing about reuse.
    EXPECT_EQ(obstacle, first);
    const dtSimObstacle& reused = *f.crowd.getObstacle(obstacle);
    EXPECT_EQ(reused.position[1], 0.0f);
    EXPECT_EQ(reused.velocity[2], 0.0f);
    EXPECT_EQ(reused.radius, 0.0f);
    EXPECT_EQ(reused.height, 0.0f);

    dtSimAgentParams params = Params();
    params.avoidanceType = 200;
    const int agent = f.Add(1.5f, 1.5f, params);
    EXPECT_EQ(f.Agent(agent).avoidanceType, 4);
}
// Bad input has to be stopped at the call, leaving the previous state in place, because a NaN
// taken into a record would spread through later updates.
TEST(CrowdTest, UnusablePositionsRadiiAndTargetsAreRefusedWhereTheyComeIn)
{
    CrowdFixture f(Floor(10, 1));
    const int agent = f.Add(2.0f, 2.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The last value is finite but lies outside the accepted range. NaN needs a case of its own,
    // since every ordering comparison with it is false.
    const float badValues[] = {nan, inf, -inf, 2.0e7f};
    for (float bad : badValues)
    {
        SCOPED_TRACE(bad);
        const float position[3] = {2.0f, 0.0f, bad};
        int index = -1;
        EXPECT_FALSE(f.crowd.addAgent(position, Params(), &index));
        EXPECT_EQ(index, -1);
        f.crowd.warpAgent(agent, position);
        EXPECT_EQ(f.Agent(agent).position[2], 2.0f);
        EXPECT_FALSE(f.crowd.setAgentDestination(agent, f.mesh.nearest(5, 0, 5), position));
        EXPECT_FALSE(f.crowd.moveAgentDestination(agent, f.mesh.nearest(5, 0, 5), position));
        // A refused target must not leave a request behind either.
        EXPECT_EQ(f.crowd.moveRequestCount(), 0);
    }
    // The largest of these is finite, but its square, about 3.1e50, is beyond what a float can
    // hold.
    const float badRadii[] = {nan, inf, -0.5f, 1.76e25f};
    for (float bad : badRadii)
    {
        SCOPED_TRACE(bad);
        dtSimAgentParams params = Params();
        params.radius = bad;
        const float position[3] = {3.0f, 0.0f, 3.0f};
        int index = -1;
        EXPECT_FALSE(f.crowd.addAgent(position, params, &index));
        f.crowd.updateAgentParameters(agent, params);
        EXPECT_EQ(f.Agent(agent).radius, 0.5f);
    }
    int obstacle = -1;
    ASSERT_TRUE(f.crowd.addObstacle(&obstacle));
    const float unusable[3] = {nan, 0.0f, 1.0f};
    f.crowd.setObstaclePosition(obstacle, unusable);
    f.crowd.setObstacleVelocity(obstacle, unusable);
    f.crowd.setObstacleShape(obstacle, 1.76e25f, 1.0f);
    EXPECT_EQ(f.crowd.getObstacle(obstacle)->position[0], 0.0f);
    EXPECT_EQ(f.crowd.getObstacle(obstacle)->velocity[0], 0.0f);
    EXPECT_EQ(f.crowd.getObstacle(obstacle)->radius, 0.0f);

    dtSimAgentParams largest = Params();
    // The limit belongs to the accepted range, so a comparison changed to exclude it would fail
    // here.
    largest.radius = kCrowdLargestRadius;
    f.crowd.updateAgentParameters(agent, largest);
    EXPECT_EQ(f.Agent(agent).radius, kCrowdLargestRadius) << "the bounds themselves are usable";
}

TEST(CrowdTest, AnAgentLeftAtNaNBesideAStillPointAgentDoesNotShrinkTheNeighbourCellsToNothing)
{
    CrowdFixture f(Floor(10, 1));
    const int walker = f.Add(0.2f, 0.2f);
    const int lost = f.Add(5.0f, 5.0f);
    const int point = f.Add(0.6f, 0.3f);
    dtSimAgentParams params = Params();
    params.radius = 0.0f;
    f.crowd.updateAgentParameters(point, params);
    // What an update can leave behind: an agent at NaN. Taken into the cell size in slot order,
    // NaN followed by the point's 0 made the cells 0 wide, and the walker's rectangle around the
    // origin covered 65536 x 65536 of them.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // All three axes of both vectors become NaN, written through the probe since the public calls
    // refuse such values.
    for (int axis = 0; axis < 3; ++axis)
        f.Edit(lost).position[axis] = f.Edit(lost).velocity[axis] = nan;
    f.Update();
    // The point agent is about 0.41 m from the walker, inside its 0.5 m radius, so it must be
    // found despite the lost agent.
    EXPECT_GE(f.Agent(walker).neighbourCount, 1);
}
}  // namespace crowdtests
