/*
 * Runs the navigation components together in a small scene: manager, layer table, agents,
 * obstacles, carving and off-mesh links. The fixture loads a flat floor, and tests then create
 * components, change them and call Frame to let the simulation and the carving catch up. Results
 * are read from the component as well as from the crowd or tile mesh behind it, since the two must
 * agree. Some effects are expected at once and others only after a frame, so where a Frame call
 * stands is part of what is tested. Carving can replace a tile's data, and for that reason tiles
 * are looked up again after each cut.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/Tests/NavigationTestEnvironment.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshTypes.h"
#include "Runtime/Navigation/TileLibrary/NavMeshTileFormat.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Settings/TimeManager.h"

namespace navigationcomponenttests
{
const float kPi = 3.14159265f;

class NavigationComponentTest : public NavigationSceneTest
{
protected:
    // The base set-up has to run first, as the manager and scene helpers come from it. The final
    // assertion stops a test early if the floor failed to load.
    void SetUp() override
    {
        NavigationSceneTest::SetUp();
        m_Floor = &MakeNavMesh(navtest::Floor(20.0f, 2.0f));
        LoadScene(m_Floor);
        ASSERT_TRUE(Manager().HasNavMesh());
    }

    // Goes straight through the crowd handle without a check, so the agent must be placed when
    // this is called.
    const dtSimAgent& CrowdAgent(const NavMeshAgent& agent) { return *Manager().GetCrowd()->getAgent(agent.GetCrowdHandle()); }

    // Looked up on each call because a carve changes the tile; a header reference kept across a
    // Frame could be out of date.
    const NavMeshTileHeader& Tile0() { return *Manager().GetTileMesh()->tileAt(0)->header; }

    // The object gets its position before the component is added, and carving is switched on last,
    // so the obstacle starts to carve with its final place and radius. The cut shows in the tile
    // after the next Frame.
    NavMeshObstacle& MakeCarvingObstacle(const Vector3f& position, float radius)
    {
        GameObject& gameObject = Create("obstacle", {}, position);
        NavMeshObstacle& obstacle = *static_cast<NavMeshObstacle*>(
            AddComponentByName(gameObject, "NavMeshObstacle", nullptr));
        obstacle.SetRadius(radius);
        obstacle.SetCarving(true);
        return obstacle;
    }

    // Kept so that tests can load the good floor again after trying an empty or broken one.
    NavMesh* m_Floor = nullptr;
};

// ---- manager ----

TEST_F(NavigationComponentTest, RemovingTheFirstOfThreeAgentsMovesTheThirdToTheFront)
{
    NavMeshAgent& first = MakeAgent({2, 0, 2});
    MakeAgent({4, 0, 2});
    NavMeshAgent& third = MakeAgent({6, 0, 2});
    ASSERT_EQ(third.GetManagerIndex(), 2);
    // Removal fills the hole with the last entry: the agent at index 2 moves to index 0, and its
    // own stored index must follow or later removals would hit the wrong agent.
    first.RemoveFromManager();
    EXPECT_EQ(first.GetManagerIndex(), -1);
    EXPECT_EQ(third.GetManagerIndex(), 0);
    EXPECT_EQ(Manager().GetAgents()[0], &third);
    EXPECT_EQ(Manager().GetAgents().size(), 2u);
}

TEST_F(NavigationComponentTest, ATileMeshWithAnEmptyFirstSlotUnloadsTheCrowd)
{
    NavMeshAgent& agent = MakeAgent({2, 0, 2});
    ASSERT_TRUE(agent.IsPlaced());
    navtiles::TileSet set = navtest::Floor(20.0f, 2.0f);
    // The only tile goes into slot 1 of two, leaving slot 0 empty although the set itself loads.
    set.tiles[0].slot = 1;
    set.maxTiles = 2;
    LoadScene(&MakeNavMesh(set));
    EXPECT_FALSE(Manager().HasNavMesh());
    EXPECT_FALSE(agent.IsPlaced());
    // The agent loses its place in the crowd but keeps its manager slot, which is how the next
    // load can find and place it again.
    EXPECT_EQ(agent.GetManagerIndex(), 0);
    // The next good mesh places it again.
    LoadScene(m_Floor);
    EXPECT_TRUE(agent.IsPlaced());
}

TEST_F(NavigationComponentTest, AnEmptyNavMeshReferenceOrAFailedMeshLeavesNoCrowd)
{
    LoadScene(nullptr);
    EXPECT_EQ(Manager().GetCrowd(), nullptr);
    LoadScene(m_Floor);
    ASSERT_TRUE(Manager().HasNavMesh());

    NavMesh& broken = MakeNavMesh(navtest::Floor(20.0f, 2.0f));
    std::vector<uint8_t> bytes = broken.GetMeshData();
    // Twelve bytes are far too few for the tile set, so Create fails and the crowd that belonged
    // to the previous floor must be gone.
    bytes.resize(12);
    broken.SetMeshData(bytes);
    // Clearing here ties the message checked below to this load.
    m_Log.Clear();
    LoadScene(&broken);
    EXPECT_EQ(Manager().GetCrowd(), nullptr);
    EXPECT_TRUE(m_Log.Contains("Creating NavMesh failed"));
}

TEST_F(NavigationComponentTest, AtTimeScaleZeroNoAgentMovesYetAMovedCarvingObstacleRecarves)
{
    NavMeshAgent& agent = MakeAgent({2, 0, 2});
    ASSERT_TRUE(agent.SetDestination({18, 0, 18}));
    NavMeshObstacle& obstacle = MakeCarvingObstacle({10, 0, 10}, 1.0f);
    Frame(2);
    const dtMeshTile& tile = *Manager().GetTileMesh()->tileAt(0);
    // A copy of the vertices, three floats each, because the next cut may replace the array that
    // the tile points to.
    const std::vector<float> carved(tile.vertices, tile.vertices + tile.header->vertexCount * 3);
    m_Time->SetTimeScale(0.0f);
    // One frame at scale zero runs before the position is noted, so the later comparison covers
    // stopped time only.
    Frame();
    const Vector3f before = TransformOf(agent.GetGameObject()).GetPosition();
    TransformOf(obstacle.GetGameObject()).SetPosition({4, 0, 14});
    Frame(3);
    EXPECT_EQ(m_Time->GetDeltaTime(), 0.0f);
    EXPECT_EQ(TransformOf(agent.GetGameObject()).GetPosition(), before);
    // Zero change bits show that the move was taken up by the carving step even though no
    // simulated time passed.
    EXPECT_EQ(obstacle.GetChangeBits(), 0);
    const dtMeshTile& recut = *Manager().GetTileMesh()->tileAt(0);
    EXPECT_NE(std::vector<float>(recut.vertices, recut.vertices + recut.header->vertexCount * 3), carved);
}

// ---- layers and settings ----

TEST_F(NavigationComponentTest, LayerCostsAfterResetAndOutOfRangeIndices)
{
    // Index 31 is the last valid row; 32 and -1 fall outside on either end, return 0 and log one
    // message each.
    m_Layers->SetLayerCost(31, 7.0f);
    EXPECT_EQ(m_Layers->GetLayerCost(31), 7.0f);
    m_Log.Clear();
    EXPECT_EQ(m_Layers->GetLayerCost(32), 0.0f);
    EXPECT_EQ(m_Layers->GetLayerCost(-1), 0.0f);
    EXPECT_EQ(m_Log.CountContaining("Index out of bounds"), 2u);
    m_Layers->Reset();
    EXPECT_EQ(m_Layers->GetLayer(0).name, "Default");
    EXPECT_EQ(m_Layers->GetLayer(1).name, "Not Walkable");
    EXPECT_EQ(m_Layers->GetLayer(2).name, "Jump");
    EXPECT_EQ(m_Layers->GetLayerCost(2), 2.0f);
    // The rows after the three named ones share the same defaults, and the index is printed on
    // failure to show which row differs.
    for (int i = 3; i < NavMeshLayers::kLayerCount; ++i)
    {
        EXPECT_EQ(m_Layers->GetLayerCost(i), 1.0f) << i;
        EXPECT_EQ(m_Layers->GetLayer(i).editType, 3) << i;
    }
}

TEST_F(NavigationComponentTest, AgentsTakeTheLayerCostsWhenPlaced)
{
    // The cost is set before the agent is made, because placement is the moment when the crowd's
    // filter takes over the table.
    m_Layers->SetLayerCost(5, 4.5f);
    NavMeshAgent& agent = MakeAgent({2, 0, 2});
    EXPECT_EQ(Manager().GetCrowd()->getAgentFilter(agent.GetCrowdHandle())->areaCost[5], 4.5f);
    EXPECT_EQ(Manager().GetCrowd()->getAgentFilter(agent.GetCrowdHandle())->areaCost[2], 2.0f);
}

TEST_F(NavigationComponentTest, LayerCostsThatWouldStallSearchesAreMendedAndTheTableRoundTrips)
{
    // A NaN and a negative cost both become 1, while the valid 4.5 in row 5 is kept and is used
    // further down to check the round trip.
    m_Layers->SetLayerCost(4, std::numeric_limits<float>::quiet_NaN());
    m_Layers->SetLayerCost(6, -3.0f);
    m_Layers->SetLayerCost(5, 4.5f);
    EXPECT_EQ(m_Layers->GetLayerCost(4), 1.0f);
    EXPECT_EQ(m_Layers->GetLayerCost(6), 1.0f);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*m_Layers, bytes, 0);
    // Row 0: the name's length and characters padded to 4 bytes, then the cost and the edit type.
    ASSERT_GE(bytes.size(), 20u);
    // The length takes bytes 0 to 3, and the seven letters of Default plus one zero byte fill 4 to
    // 11, so the cost starts at 12 and the edit type ends at byte 20. The explicit length 8 keeps
    // the padding byte in the compared string.
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 12), std::string("Default\0", 8));
    float cost = 0.0f;
    std::memcpy(&cost, bytes.data() + 12, 4);
    EXPECT_EQ(cost, 1.0f);
    // Reading into a fresh object shows that the values come from the bytes and not from the table
    // that wrote them. The test made this object itself and destroys it at the end.
    NavMeshLayers& read = *static_cast<NavMeshLayers*>(CreateManagerFromCode(kNavMeshLayersClassID));
    ASSERT_TRUE(ReadObjectFromVector(read, bytes, 0));
    EXPECT_EQ(read.GetLayerCost(5), 4.5f);
    EXPECT_EQ(read.GetLayer(2).name, "Jump");
    DestroySingleObject(&read);
}

// ---- agents ----

TEST_F(NavigationComponentTest, CrowdParametersFromTheAgentsSettingsAndScale)
{
    NavMeshAgent& agent = MakeAgent({5, 0, 5});
    agent.SetAvoidancePriority(0);
    // The crowd's scale runs the other way: the stored value is 99 minus the setting, so 0 becomes
    // 99, and 120 is first clamped to 99 and then becomes 0.
    EXPECT_EQ(CrowdAgent(agent).priority, 99);
    agent.SetAvoidancePriority(120);
    EXPECT_EQ(agent.GetAvoidancePriority(), 99);
    EXPECT_EQ(CrowdAgent(agent).priority, 0);
    TransformOf(agent.GetGameObject()).SetLocalScale({2, 1, 3});
    // The radius follows the larger of the x and z scales, here 3 out of 2 and 3, and the height
    // follows y, here 1. No Frame is needed for the change to arrive.
    EXPECT_FLOAT_EQ(CrowdAgent(agent).radius, 3.0f * agent.GetRadius());
    EXPECT_FLOAT_EQ(CrowdAgent(agent).height, 1.0f * agent.GetHeight());
    agent.SetObstacleAvoidanceType(0);
    // Avoidance type 0 switches avoidance off by clearing the flag, not just by choosing another
    // quality.
    EXPECT_EQ(CrowdAgent(agent).updateFlags & kAgentAvoid, 0);
}

TEST_F(NavigationComponentTest, OutOfRangeAndNonFiniteSettingsAreClampedWithAnError)
{
    NavMeshAgent& agent = MakeAgent({5, 0, 5});
    m_Log.Clear();
    agent.SetObstacleAvoidanceType(9);
    // Values above the range end at 4 and those below it at 0, both in the component and in the
    // crowd's copy.
    EXPECT_EQ(agent.GetObstacleAvoidanceType(), 4);
    EXPECT_EQ(CrowdAgent(agent).avoidanceType, 4);
    EXPECT_TRUE(m_Log.Contains("obstacle avoidance type 9 is out of range"));
    agent.SetObstacleAvoidanceType(-2);
    EXPECT_EQ(CrowdAgent(agent).avoidanceType, 0);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    agent.SetRadius(nan);
    agent.SetHeight(-1.0f);
    agent.SetSpeed(nan);
    agent.SetStoppingDistance(nan);
    // Sizes fall back to a tiny positive number, not zero, while speed and stopping distance fall
    // back to 0. The frames that follow check that these values keep the simulated position
    // finite.
    EXPECT_EQ(agent.GetRadius(), 1e-5f);
    EXPECT_EQ(agent.GetHeight(), 1e-5f);
    EXPECT_EQ(agent.GetSpeed(), 0.0f);
    EXPECT_EQ(agent.GetStoppingDistance(), 0.0f);
    Frame(2);
    EXPECT_TRUE(std::isfinite(CrowdAgent(agent).position[0]));
}

TEST_F(NavigationComponentTest, AStoredAgentWithABadAvoidanceTypeIsClampedOnRead)
{
    NavMeshAgent& agent = MakeAgent({5, 0, 5});
    // The agent leaves the manager before its fields are overwritten, so the read works on a
    // component that is not in the crowd.
    agent.RemoveFromManager();
    std::vector<uint8_t> bytes;
    WriteObjectToVector(agent, bytes, 0);
    // The avoidance type is the last field.
    const int32_t seven = 7;
    // Four bytes back from the end is where the last stored integer begins.
    std::memcpy(bytes.data() + bytes.size() - 4, &seven, 4);
    m_Log.Clear();
    ASSERT_TRUE(ReadObjectFromVector(agent, bytes, 0));
    EXPECT_EQ(agent.GetObstacleAvoidanceType(), 4);
    EXPECT_TRUE(m_Log.Contains("out of range"));
}

TEST_F(NavigationComponentTest, NotPlacedAgentsReportTheirCallsAndPlacementFailures)
{
    LoadScene(nullptr);
    m_Log.Clear();
    NavMeshAgent& agent = MakeAgent({5, 0, 5});
    EXPECT_TRUE(m_Log.Contains("Failed to create agent because there is no valid NavMesh"));
    EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
    EXPECT_TRUE(m_Log.Contains("\"SetDestination\" can only be called on an active agent"));
    // Without a place on a mesh the remaining distance is infinity, so code waiting for a small
    // distance does not take the agent for arrived.
    EXPECT_EQ(agent.GetRemainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(m_Log.Contains("\"GetRemainingDistance\" can only be called"));

    LoadScene(m_Floor);
    m_Log.Clear();
    // The floor ends at 20, so a point at 50 has no mesh near it and placement fails with a
    // different message from the missing mesh above.
    NavMeshAgent& far = MakeAgent({50, 0, 50});
    EXPECT_FALSE(far.IsPlaced());
    EXPECT_TRUE(m_Log.Contains("not close enough to the NavMesh"));
}

TEST_F(NavigationComponentTest, NonFiniteDestinationsAreRefusedAndTheAgentKeepsWalking)
{
    NavMeshAgent& agent = MakeAgent({2, 0, 2});
    ASSERT_TRUE(agent.SetDestination({17, 0, 15}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The bad value sits on a different axis in each call, and the last call mixes an infinity
    // with a NaN, so a check on x alone would not pass.
    EXPECT_FALSE(agent.SetDestination({nan, 0, 5}));
    EXPECT_FALSE(agent.SetDestination({5, inf, 5}));
    EXPECT_FALSE(agent.SetDestination({-inf, 0, nan}));
    // A carve away from the way changes the mesh: the agent asks again for the destination it
    // remembers, which a refused point must not have replaced.
    MakeCarvingObstacle({16, 0, 4}, 1.0f);
    Frame(100);
    const Vector3f position = TransformOf(agent.GetGameObject()).GetPosition();
    EXPECT_FLOAT_EQ(position.x, 17.0f);
    EXPECT_FLOAT_EQ(position.z, 15.0f);
}

TEST_F(NavigationComponentTest, AnAgentWalksToItsDestinationAndArrives)
{
    NavMeshAgent& agent = MakeAgent({2, 0, 2});
    // A placed agent without a path reports 0, in contrast to the infinity of an agent that is not
    // placed.
    EXPECT_EQ(agent.GetRemainingDistance(), 0.0f);
    ASSERT_TRUE(agent.SetDestination({17, 0, 15}));
    // The way is about 19.8 units long, and the hundred frames are meant to outlast it, so the
    // agent has come to rest when it is measured.
    Frame(100);
    const Vector3f position = TransformOf(agent.GetGameObject()).GetPosition();
    EXPECT_FLOAT_EQ(position.x, 17.0f);
    EXPECT_FLOAT_EQ(position.z, 15.0f);
    EXPECT_EQ(agent.GetRemainingDistance(), 0.0f);
    EXPECT_FALSE(agent.IsFollowingPath());
}

TEST_F(NavigationComponentTest, ASecondDestinationOnTheSamePolygonMovesTheTargetWithoutASearch)
{
    NavMeshAgent& agent = MakeAgent({2, 0, 2});
    ASSERT_TRUE(agent.SetDestination({15, 0, 15}));
    // Two frames let the first search finish; the target polygon and the path must be settled
    // before the retarget is tried.
    Frame(2);
    const uint32_t target = agent.GetTargetPolygon();
    ASSERT_FALSE(agent.IsPathStale());
    // Both 15 and 15.5 lie in the cell from 14 to 16, so the polygon stays the same and only the
    // end point moves.
    ASSERT_TRUE(agent.SetDestination({15.5f, 0, 15.5f}));
    EXPECT_EQ(agent.GetTargetPolygon(), target);
    // A retarget, not a search: the corridor's end moves in place at the next update.
    ASSERT_EQ(Manager().GetCrowd()->moveRequestCount(), 1);
    EXPECT_EQ(Manager().GetCrowd()->moveRequest(0).state, kRequestRetarget);
    // Queue handle 0 shows that no search was queued for this request.
    EXPECT_EQ(Manager().GetCrowd()->moveRequest(0).queueHandle, 0u);
    Frame();
    const float* end = CrowdAgent(agent).corridor.target;
    EXPECT_FLOAT_EQ(end[0], 15.5f);
    EXPECT_FLOAT_EQ(end[2], 15.5f);
    // Another polygon asks for a search.
    ASSERT_TRUE(agent.SetDestination({5, 0, 15}));
    Frame();
    EXPECT_NE(agent.GetTargetPolygon(), target);
}

TEST_F(NavigationComponentTest, AStoppingDistanceOfZeroNeverEntersTheStoppingRange)
{
    NavMeshAgent& agent = MakeAgent({2, 0, 2});
    ASSERT_TRUE(agent.SetDestination({9, 0, 2}));
    // Checked after every frame of the walk, as the flag must not flash up even briefly near
    // arrival.
    for (int i = 0; i < 40; ++i)
    {
        Frame();
        EXPECT_EQ(agent.GetStateFlags() & NavMeshAgent::kAgentFlagInStoppingRange, 0) << i;
    }
    // Fifty is more than the floor's diagonal of about 28, so the agent is within range as soon as
    // it has a path and must be stopped at once.
    agent.SetStoppingDistance(50.0f);
    ASSERT_TRUE(agent.SetDestination({2, 0, 9}));
    Frame(2);
    EXPECT_NE(agent.GetStateFlags() & NavMeshAgent::kAgentFlagInStoppingRange, 0);
    EXPECT_TRUE(CrowdAgent(agent).stopped);
}

TEST_F(NavigationComponentTest, AHalfTurnIsLimitedByTheAngularSpeed)
{
    NavMeshAgent& agent = MakeAgent({10, 0, 10});
    agent.SetSpeed(0.1f);
    agent.SetAcceleration(100.0f);
    // Facing +z, walking toward -z.
    ASSERT_TRUE(agent.SetDestination({10, 0, 2}));
    Frame(3);
    const Quaternionf rotation = TransformOf(agent.GetGameObject()).GetRotation();
    // For a turn about the y axis the quaternion holds the sine and cosine of half the angle in y
    // and w, hence the factor 2.
    const float yaw = 2.0f * std::atan2(rotation.y, rotation.w);
    // Over the frames that turned (velocity above the threshold from the second on).
    const float perFrame = std::min(kPi * 1.1f, 120.0f / 360.0f * 2.0f * kPi) * m_DeltaTime;
    // The limit is the smaller of 1.1 pi and 120 degrees (about 2.09 radians) per second, times
    // the frame time; three frames may use it three times. The check below makes sure that the
    // agent turned at all.
    EXPECT_LE(std::fabs(yaw), 3.0f * perFrame + 1e-5f);
    EXPECT_GT(std::fabs(yaw), 0.0f);
}

TEST_F(NavigationComponentTest, MovingTheTransformWarpsTheAgentButItsOwnWriteBackDoesNot)
{
    NavMeshAgent& agent = MakeAgent({2, 0, 2});
    ASSERT_TRUE(agent.SetDestination({18, 0, 2}));
    Frame(5);
    const float* crowdPosition = CrowdAgent(agent).position;
    const Vector3f written = TransformOf(agent.GetGameObject()).GetPosition();
    // The comparison is exact because the transform receives the crowd's position unchanged.
    EXPECT_EQ(written.x, crowdPosition[0]);
    EXPECT_GT(written.x, 2.0f);
    // The write-back's notification reached no agent: the corridor still leads on.
    EXPECT_TRUE(agent.IsFollowingPath());
    // A move from outside reaches the crowd through the transform's notification, so the new
    // position is checked with no Frame in between.
    TransformOf(agent.GetGameObject()).SetPosition({6, 0, 12});
    EXPECT_FLOAT_EQ(CrowdAgent(agent).position[0], 6.0f);
    EXPECT_FLOAT_EQ(CrowdAgent(agent).position[2], 12.0f);
}

TEST_F(NavigationComponentTest, StopHoldsTheAgentUntilTheNextDestination)
{
    NavMeshAgent& agent = MakeAgent({2, 0, 2});
    ASSERT_TRUE(agent.SetDestination({18, 0, 2}));
    Frame(5);
    agent.Stop();
    // These frames let the agent brake to a standstill before its position is taken; measured
    // sooner, leftover speed would look like a failed stop.
    Frame(20);
    const float x = CrowdAgent(agent).position[0];
    Frame(5);
    EXPECT_FLOAT_EQ(CrowdAgent(agent).position[0], x);
    // Resume goes on along the old path, and no new SetDestination is made.
    agent.Resume();
    Frame(5);
    EXPECT_GT(CrowdAgent(agent).position[0], x);
}

// ---- obstacles and carving ----

TEST_F(NavigationComponentTest, AnAvoidingObstacleIsACrowdObstacleUntilItCarves)
{
    GameObject& gameObject = Create("obstacle", {"NavMeshObstacle"}, {10, 0, 10});
    NavMeshObstacle& obstacle = Get<NavMeshObstacle>(gameObject);
    ASSERT_TRUE(obstacle.HasCrowdHandle());
    // The scale is changed while the obstacle is already in the crowd, and the size is read
    // without a Frame, so the change itself must reach the crowd's obstacle.
    TransformOf(gameObject).SetLocalScale({2, 3, 1});
    const dtSimObstacle& shape = *Manager().GetCrowd()->getObstacle(obstacle.GetCrowdHandle());
    EXPECT_FLOAT_EQ(shape.radius, 1.0f);
    EXPECT_FLOAT_EQ(shape.height, 6.0f);
    EXPECT_FLOAT_EQ(shape.position[0], 10.0f);

    // The polygon count before the cut serves as the reference: carving splits polygons and raises
    // it, and switching carving off must bring it back exactly.
    const int baked = Tile0().polygonCount;
    obstacle.SetCarving(true);
    // The crowd handle goes as soon as carving is switched on, while the tile is cut only in the
    // next frame. The hole then replaces avoidance.
    EXPECT_FALSE(obstacle.HasCrowdHandle());
    Frame();
    EXPECT_GT(Tile0().polygonCount, baked);
    obstacle.SetCarving(false);
    Frame();
    EXPECT_EQ(Tile0().polygonCount, baked);
    EXPECT_TRUE(obstacle.HasCrowdHandle());
}

TEST_F(NavigationComponentTest, AStoredObstacleWithNonFiniteOrNegativeSizesIsClampedOnRead)
{
    GameObject& gameObject = Create("obstacle", {"NavMeshObstacle"}, {10, 0, 10});
    NavMeshObstacle& obstacle = Get<NavMeshObstacle>(gameObject);
    // Taken out of the manager first, so the damaged values are read into an obstacle that neither
    // the crowd nor the carving is using.
    obstacle.RemoveFromManager();
    std::vector<uint8_t> bytes;
    WriteObjectToVector(obstacle, bytes, 0);
    // Radius, height and move threshold come before the one-byte carve flag.
    const float nan = std::numeric_limits<float>::quiet_NaN(), negative = -2.0f;
    // Counting back from the end, the flag takes 1 byte and the three floats 12, which puts the
    // radius at 13, the height at 9 and the move threshold at 5.
    std::memcpy(bytes.data() + bytes.size() - 13, &nan, 4);
    std::memcpy(bytes.data() + bytes.size() - 9, &negative, 4);
    std::memcpy(bytes.data() + bytes.size() - 5, &nan, 4);
    ASSERT_TRUE(ReadObjectFromVector(obstacle, bytes, 0));
    // Radius and height are raised to a small positive size, whereas a threshold may be zero and
    // falls back to that.
    EXPECT_EQ(obstacle.GetRadius(), 1e-5f);
    EXPECT_EQ(obstacle.GetHeight(), 1e-5f);
    EXPECT_EQ(obstacle.GetMoveThreshold(), 0.0f);
}

TEST_F(NavigationComponentTest, TwoCarvingObstaclesCutATileTheSameWhicheverWasAddedFirst)
{
    // Cuts the tile with two obstacles at the same two places, creating them in the opposite order
    // when swapped, and returns the resulting vertices. Their radii of 1.5 meet at x 10.5, so the
    // two cuts lie next to each other.
    auto cut = [&](bool swapped) {
        std::vector<float> vertices;
        NavMeshObstacle& a = MakeCarvingObstacle(swapped ? Vector3f(12, 0, 9) : Vector3f(9, 0, 9), 1.5f);
        NavMeshObstacle& b = MakeCarvingObstacle(swapped ? Vector3f(9, 0, 9) : Vector3f(12, 0, 9), 1.5f);
        Frame();
        const dtMeshTile& tile = *Manager().GetTileMesh()->tileAt(0);
        vertices.assign(tile.vertices, tile.vertices + tile.header->vertexCount * 3);
        // Both obstacles are removed and a frame is run so that the tile is whole again before the
        // next call cuts it.
        a.RemoveFromManager();
        b.RemoveFromManager();
        Frame();
        return vertices;
    };
    const std::vector<float> first = cut(false);
    const std::vector<float> second = cut(true);
    // Two empty lists would also compare equal, so the first must be shown to hold vertices.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST(NavMeshCarvingOverlap, BoxesThatOnlyTouchDoNotOverlap)
{
    const MinMaxAABB a(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    // The comparison is strict on each axis: sharing the plane x = 2 or z = 0 does not count,
    // while 1.99 against 2 does.
    EXPECT_FALSE(NavMeshCarving::Overlaps(a, MinMaxAABB(Vector3f(2, 0, 0), Vector3f(4, 2, 2))));
    EXPECT_FALSE(NavMeshCarving::Overlaps(a, MinMaxAABB(Vector3f(0, 0, -3), Vector3f(2, 2, 0))));
    EXPECT_TRUE(NavMeshCarving::Overlaps(a, MinMaxAABB(Vector3f(1.99f, 0, 0), Vector3f(4, 2, 2))));
}

TEST_F(NavigationComponentTest, AnObstacleTouchingATileOnlyAtItsBoxLeavesItAlone)
{
    // The tile box spans x up to 20 + 0.5; a box of half width 1 centred at 21.5 only touches it.
    const int baked = Tile0().polygonCount;
    MakeCarvingObstacle({21.5f, 0, 10}, 1.0f);
    Frame();
    // A cut would raise the polygon count, so an unchanged count means that the tile was left
    // alone.
    EXPECT_EQ(Tile0().polygonCount, baked);
}

// ---- off-mesh links ----

class OffMeshLinkTest : public NavigationComponentTest
{
protected:
    // Makes two endpoint objects and a link between them, with automatic updates on, and runs one
    // frame so that the connection exists on return if it can exist at all. The area is the link's
    // layer.
    OffMeshLink& MakeLink(const Vector3f& from, const Vector3f& to, uint32_t area)
    {
        m_Start = &TransformOf(Create("start", {}, from));
        m_End = &TransformOf(Create("end", {}, to));
        GameObject& gameObject = CreateGameObjectWithComponents("link", {"Transform"});
        m_GameObjects.push_back(gameObject.GetInstanceID());
        OffMeshLink& link = *static_cast<OffMeshLink*>(AddComponentByName(gameObject, "OffMeshLink", nullptr));
        link.SetStart(m_Start);
        link.SetEnd(m_End);
        link.SetNavMeshLayer(area);
        link.SetAutoUpdatePositions(true);
        // The endpoints are set after the component was added, so waking it again flags a rebuild,
        // and the Frame below carries it out with the new values.
        link.AwakeFromLoad(kDefaultAwakeFromLoad);
        Frame();
        return link;
    }

    // These point to the endpoints of the latest link; a second MakeLink call replaces them.
    Transform* m_Start = nullptr;
    Transform* m_End = nullptr;
};

TEST_F(OffMeshLinkTest, ALinkOnTheNotWalkableAreaMakesNoConnection)
{
    // Layer 1 is the Not Walkable row, for which CreateConnection returns before it touches the
    // mesh. The second link has layer 0 and shows that the set-up does connect otherwise.
    EXPECT_EQ(MakeLink({2, 0, 2}, {8, 0, 2}, 1).GetConnectionRef(), 0u);
    EXPECT_NE(MakeLink({2, 0, 4}, {8, 0, 4}, 0).GetConnectionRef(), 0u);
}

TEST_F(OffMeshLinkTest, MovingAnEndByLessThanTheRadiusKeepsTheConnection)
{
    OffMeshLink& link = MakeLink({2, 0, 2}, {8, 0, 2}, 0);
    const uint32_t connection = link.GetConnectionRef();
    ASSERT_NE(connection, 0u);
    // The tile's agent radius is 0.5.
    m_End->SetPosition({8.49f, 0, 2});
    Frame();
    EXPECT_EQ(link.GetConnectionRef(), connection);
    // The squared shift is 0.25, equal to the squared radius and no longer below it, so this is
    // the smallest move that rebuilds. The earlier 0.49 gives 0.2401 and keeps the connection.
    m_End->SetPosition({8.5f, 0, 2});
    Frame();
    EXPECT_NE(link.GetConnectionRef(), 0u);
    // The rebuild removes the old connection and adds another, so the reference has to change;
    // holders of the old one must fetch it again.
    EXPECT_NE(link.GetConnectionRef(), connection);
    const dtDynamicOffMeshConnection* record = Manager().GetTileMesh()->dynamicConnectionOf(link.GetConnectionRef());
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->end[0], 8.5f);
}

TEST_F(OffMeshLinkTest, ANegativeCostOverrideMeansTheAreaCost)
{
    OffMeshLink& link = MakeLink({2, 0, 2}, {8, 0, 2}, 0);
    link.SetCostOverride(-5.0f);
    EXPECT_EQ(link.GetCostOverride(), -1.0f);
    // The mesh record is read straight after the setter, without a Frame, because the setter
    // itself passes the cost on. Both sides hold -1, not the -5 that was given.
    EXPECT_EQ(Manager().GetTileMesh()->dynamicConnectionOf(link.GetConnectionRef())->costOverride, -1.0f);
    link.SetCostOverride(3.0f);
    EXPECT_EQ(Manager().GetTileMesh()->dynamicConnectionOf(link.GetConnectionRef())->costOverride, 3.0f);
}

TEST_F(OffMeshLinkTest, ADeactivatedLinkMakesNoConnectionAndRemovalDropsIt)
{
    OffMeshLink& link = MakeLink({2, 0, 2}, {8, 0, 2}, 0);
    const uint32_t connection = link.GetConnectionRef();
    link.RemoveFromManager();
    EXPECT_EQ(link.GetConnectionRef(), 0u);
    // The old reference is kept in a local so that the mesh can be asked about it after the link
    // has forgotten it.
    EXPECT_EQ(Manager().GetTileMesh()->dynamicConnectionOf(connection), nullptr);
    EXPECT_EQ(Manager().GetOffMeshLinks().size(), 0u);
    link.SetActivated(false);
    // With no baked reference this goes on to CreateConnection, which registers the link but
    // returns before adding a connection because it is not activated.
    link.AddToManager();
    EXPECT_EQ(link.GetConnectionRef(), 0u);
}

TEST_F(OffMeshLinkTest, StoredLinksWithALayerPastTheTableAreNotWalkable)
{
    OffMeshLink& link = MakeLink({2, 0, 2}, {8, 0, 2}, 0);
    // The setter stores 40 unchecked, which is how an out-of-range layer gets into the bytes;
    // reading them back turns it into 1, the Not Walkable row.
    link.SetNavMeshLayer(40);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(link, bytes, 0);
    m_Log.Clear();
    ASSERT_TRUE(ReadObjectFromVector(link, bytes, 0));
    EXPECT_EQ(link.GetNavMeshLayer(), 1u);
    EXPECT_TRUE(m_Log.Contains("out of range"));
}
TEST_F(OffMeshLinkTest, AnAgentOnALinkWhoseTileACarveReplacedGetsTheLinksNewConnection)
{
    // Two floors with a gap at x 8 to 12, joined by the link.
    navtiles::Tile tile;
    tile.agentRadius = 0.5f;
    std::vector<std::pair<int, int>> gap;
    // Columns 4 and 5 of 2-unit cells are left out in all ten rows, which opens the gap from x 8
    // to 12.
    for (int row = 0; row < 10; ++row)
        gap.insert(gap.end(), {{4, row}, {5, row}});
    navtiles::AddGrid(tile, 0, 0, 10, 10, 2.0f, 0.0f, gap);
    navtiles::TileSet set;
    set.tileWidth = set.tileDepth = 20.0f;
    set.tiles.push_back(tile);
    LoadScene(&MakeNavMesh(set));
    // Each end lies one unit inside its floor, and with no other way across the agent has to use
    // the link.
    OffMeshLink& link = MakeLink({7, 0, 10}, {13, 0, 10}, 0);
    ASSERT_NE(link.GetConnectionRef(), 0u);
    NavMeshAgent& agent = MakeAgent({3, 0, 10});
    // Automatic crossing is off so that the agent waits on the link, giving the carve time to
    // replace the tile under it.
    agent.SetAutoTraverseOffMeshLink(false);
    ASSERT_TRUE(agent.SetDestination({18, 0, 10}));
    // Stops as soon as the agent is on the link; the limit of 60 frames turns a missed link into a
    // failed assertion, not an endless loop.
    for (int i = 0; i < 60 && agent.GetCurrentOffMeshLinkRef() == 0; ++i)
        Frame();
    const uint32_t before = link.GetConnectionRef();
    ASSERT_EQ(agent.GetCurrentOffMeshLinkRef(), before);
    // The obstacle is far from the link and the path but in the same single tile, so the cut
    // replaces the tile without blocking the way.
    MakeCarvingObstacle({17, 0, 17}, 0.5f);
    Frame();
    EXPECT_NE(link.GetConnectionRef(), 0u);
    EXPECT_NE(link.GetConnectionRef(), before);
    // The old reference is dead after the cut, and the agent must have been given the new one
    // within the same frame.
    EXPECT_EQ(agent.GetCurrentOffMeshLinkRef(), link.GetConnectionRef());
}
}  // namespace navigationcomponenttests
