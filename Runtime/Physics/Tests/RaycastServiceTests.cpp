// The ray-cast service of other subsystems: segment batches with their
// nearest solid hits, the same answers from several job threads at once,
// and the cap on the colliders a batch looks at.

#include "Platform/Physics3D/Shape.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Modules/IRaycast.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

using namespace physics3d;

namespace
{
constexpr uint32_t kEveryLayer = 0xFFFFFFFFu;

class RaycastServiceTest : public BulletKitTest
{
protected:
    // Fetched through the module interface, the way other subsystems reach ray casts.
    IRaycast& Service() { return *GetIRaycast(); }
};

// The five segments cover a hit behind a trigger, no length, a hit on a body, a miss and a segment
// that is too short. The batch is then repeated for static colliders, and two of the rays are cast
// singly.
TEST_F(RaycastServiceTest, SegmentsGetTheirNearestSolidHit)
{
    GameObject& wall = Create("wall", {"BoxCollider"});
    TransformOf(wall).SetPosition(Vector3f(0, 0, 5));
    GameObject& trigger = Create("trigger", {"BoxCollider"});
    TransformOf(trigger).SetPosition(Vector3f(0, 0, 2));
    // The trigger fills z 1.5 to 2.5, right in the path of the first segment.
    Get<BoxCollider>(trigger).SetIsTrigger(true);
    GameObject& body = Create("body", {"Rigidbody", "SphereCollider"});
    Get<Rigidbody>(body).SetIsKinematic(true);
    TransformOf(body).SetPosition(Vector3f(3, 0, 5));

    // The last value of each segment differs from its place in the array, so a hit that reported
    // it as segmentIndex would fail below.
    const RaycastSegment segments[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 0, 10), 101},  // through the trigger to the wall
        {Vector3f(1, 1, 1), Vector3f(1, 1, 1), 102},   // no length
        {Vector3f(3, 0, 0), Vector3f(3, 0, 10), 103},  // the body's ball
        {Vector3f(-3, 0, 0), Vector3f(-3, 0, 10), 104}, // nothing
        {Vector3f(0, 0, 0), Vector3f(0, 0, 1.5f), 105}, // stops short of everything
    };
    std::vector<RaycastSegmentHit> hits;
    // Only segments that hit something get an entry, in segment order. A caller has to go by
    // segmentIndex, not by the position in hits.
    ASSERT_EQ(Service().CastSegments(segments, 5, hits, kEveryLayer, false), 2u);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].segmentIndex, 0);
    // The wall's near face is at 5 - 0.5 = 4.5, and its normal points back to the start.
    ExpectNear(Vector3f(0, 0, 4.5f), hits[0].hit.point, 1e-3f);
    ExpectNear(Vector3f(0, 0, -1), hits[0].hit.normal, 1e-4f);
    EXPECT_EQ(hits[0].hit.colliderInstanceID, Get<BoxCollider>(wall).GetInstanceID());
    EXPECT_EQ(hits[0].hit.bodyInstanceID, Get<BoxCollider>(wall).GetInstanceID()) << "no body: the collider itself";
    EXPECT_EQ(hits[1].segmentIndex, 2);
    EXPECT_EQ(hits[1].hit.colliderInstanceID, Get<SphereCollider>(body).GetInstanceID());
    EXPECT_EQ(hits[1].hit.bodyInstanceID, Get<Rigidbody>(body).GetInstanceID());

    // Emptied so that hits[0] below can only come from the second cast.
    hits.clear();
    // The ball belongs to a Rigidbody and drops out, even though that body is kinematic. The wall
    // has no body and stays.
    EXPECT_EQ(Service().CastSegments(segments, 5, hits, kEveryLayer, true), 1u) << "static colliders only";
    EXPECT_EQ(hits[0].segmentIndex, 0);

    // A single ray sees the same.
    RaycastServiceHit single;
    // Start, direction and length repeat the third segment, and the next call repeats the fourth.
    ASSERT_TRUE(Service().Raycast(::Ray(Vector3f(3, 0, 0), Vector3f(0, 0, 1)), 10.0f, kEveryLayer, single));
    EXPECT_EQ(single.bodyInstanceID, Get<Rigidbody>(body).GetInstanceID());
    EXPECT_FALSE(Service().Raycast(::Ray(Vector3f(-3, 0, 0), Vector3f(0, 0, 1)), 10.0f, kEveryLayer, single));
}

// Input and output of one job. Each job has its own vectors, so the threads share nothing but the
// service and the scene behind it.
struct BatchJob
{
    IRaycast* service;
    std::vector<RaycastSegment> segments;
    std::vector<RaycastSegmentHit> hits;
};

// The job function. It leaves its result in the BatchJob, which has to stay in place until the
// group is done.
void* CastBatch(void* data)
{
    BatchJob& job = *static_cast<BatchJob*>(data);
    job.service->CastSegments(job.segments.data(), job.segments.size(), job.hits, kEveryLayer, false);
    return nullptr;
}

// Eight batches run on job threads, then each segment is cast again as a single ray on the test's
// thread, and the two answers must agree.
TEST_F(RaycastServiceTest, JobThreadsCastBatchesAtOnceWithTheSingleRayAnswers)
{
    for (int i = 0; i < 30; ++i)
    {
        // Six columns at x 0 to 10 and five rows at z 3 to 11. Six is even, so boxes and spheres
        // alternate by column.
        GameObject& box = Create("box", {i % 2 ? "SphereCollider" : "BoxCollider"});
        TransformOf(box).SetPosition(Vector3f(float(i % 6) * 2.0f, 0, float(i / 6) * 2.0f + 3.0f));
    }
    // Sized once, before any job is submitted, because the scheduler is given pointers to the
    // elements.
    std::vector<BatchJob> jobs(8);
    for (size_t j = 0; j < jobs.size(); ++j)
    {
        jobs[j].service = &Service();
        for (int s = 0; s < 40; ++s)
        {
            // x takes 23 values from -0.25 to 10.75 in steps of 0.5. Each is 0.25 or 0.75 from the
            // nearest column centre, so it is clearly inside or outside a shape of half width 0.5.
            const float x = float((j * 40 + size_t(s)) % 23) * 0.5f - 0.25f; // never on an edge
            // The five heights from -0.4 to 0.4 stay inside the shapes. At 0.25 to the side and
            // 0.4 up a ray is about 0.47 from a sphere's centre, still a hit.
            const float y = float(s % 5) * 0.2f - 0.4f;
            jobs[j].segments.push_back({Vector3f(x, y, 0), Vector3f(x, y, 14), s});
        }
    }
    JobScheduler scheduler(3, JobScheduler::kGroupCount, -1);
    const int group = scheduler.BeginGroup(int(jobs.size()));
    for (BatchJob& job : jobs)
        scheduler.SubmitJob(group, CastBatch, &job, nullptr);
    // The jobs write their hits on other threads, so nothing may be read before this returns.
    scheduler.WaitForGroup(group);

    // Counted so that the test cannot pass with nothing but misses. 12 of the 23 x values meet a
    // column, about half of the 320 segments.
    size_t hitCount = 0;
    for (const BatchJob& job : jobs)
    {
        // Walks the hits in step with the segments and moves on only at a hit, which works because
        // hits come in segment order.
        size_t next = 0;
        for (size_t s = 0; s < job.segments.size(); ++s)
        {
            const RaycastSegment& segment = job.segments[s];
            RaycastServiceHit single;
            const bool hit = Service().Raycast(::Ray(segment.start, Vector3f(0, 0, 1)), 14.0f, kEveryLayer, single);
            const bool batched = next < job.hits.size() && job.hits[next].segmentIndex == int(s);
            // An assertion, because after a mismatch the reads below could go past the end of
            // job.hits.
            ASSERT_EQ(hit, batched) << "segment " << s;
            if (!hit)
                continue;
            EXPECT_EQ(job.hits[next].hit.colliderInstanceID, single.colliderInstanceID);
            ExpectNear(single.point, job.hits[next].hit.point, 1e-3f);
            ++next;
            ++hitCount;
        }
    }
    EXPECT_GT(hitCount, 100u);
}

// The fake kit can report any number of shapes and logs each call, so the cap can be counted.
class RaycastServiceCapTest : public FakeKitTest
{
};

TEST_F(RaycastServiceCapTest, OnlyTheFirst256CollidersOfABatchAreTested)
{
    std::vector<Shape*> shapes;
    for (int i = 0; i < 300; ++i)
    {
        GameObject& box = Create("box", {"BoxCollider"});
        shapes.push_back(Get<BoxCollider>(box).GetShape());
    }
    // 300 shapes are offered, more than the cap. The fake shapes report no ray hits, so the cast
    // returns 0 and the calls are what matters.
    FakeMainScene().SetQueryResults(physics3d::RaycastHit(), shapes);
    ClearCalls();
    const RaycastSegment segment{Vector3f(0, 0, -1), Vector3f(0, 0, 1), 0};
    std::vector<RaycastSegmentHit> hits;
    EXPECT_EQ(GetIRaycast()->CastSegments(&segment, 1, hits, 5u, true), 0u);
    const std::vector<std::string> overlap = CallsMatching("overlapAABBShapes");
    ASSERT_EQ(overlap.size(), 1u);
    // The cap is already passed to the kit with the overlap call, and 5 is the layer mask given
    // above.
    EXPECT_NE(overlap[0].find(", 1, 256, array, null, 5, false)"), std::string::npos) << overlap[0];
    const std::vector<std::string> rays = CallsMatching(".raycast(");
    EXPECT_EQ(rays.size(), 256u);
    // The segment from z = -1 to 1 reaches the shape as a start, a unit direction and the length
    // 2.
    EXPECT_NE(rays[0].find("(0, 0, -1), (0, 0, 1), 2, 6, false"), std::string::npos) << rays[0];
}
}
