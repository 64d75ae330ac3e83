// Physics queries from script code against Bullet: hits as script records with
// collider wrappers, the default masks, casts of a sphere, overlaps, and the
// calls every script wrapper resolves.
#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Physics/Tests/ScriptPhysicsTest.h"

namespace ze = ZelvoEngine;
using namespace scriptphysicstest;

namespace
{
// Every script wrapper of these classes resolves its full signature to a
// registered function of the same C++ type; only the terrain's own call waits
// for the terrain, on the list of awaited calls.
class PhysicsInternalCallTest : public FakeKitScriptTest
{
};

// Gathers the problems that CheckDeclaredInternalCalls reports and keeps those whose text names
// one of the four physics owners, so a fault in another module does not fail this test.
TEST_F(PhysicsInternalCallTest, EveryWrapperResolvesToItsEngineFunction)
{
    std::vector<std::string> problems = CheckDeclaredInternalCalls();
    std::vector<std::string> physicsProblems;
    // The search is for a substring, so "Collider::" also catches BoxCollider:: and
    // SphereCollider::. A problem that names two owners is stored twice, which does not matter
    // because the test asks whether the list is empty.
    for (const std::string& problem : problems)
        for (const char* owner : {"Physics::", "Rigidbody::", "Joint::", "Collider::"})
            if (problem.find(owner) != std::string::npos)
                physicsProblems.push_back(problem);
    EXPECT_TRUE(physicsProblems.empty()) << (physicsProblems.empty() ? "" : physicsProblems.front());
    // Expects null, so this line fails as soon as a function is registered under that signature.
    EXPECT_EQ(ResolveInternalCall("ZelvoEngine.TerrainCollider::set_terrainData(ZelvoEngine.TerrainData)"), nullptr);
}

// Scene for the queries: two boxes on the z axis and a ball off to the side at x 5. The expected
// distances rest on boxes of edge 1, so near has its front face at z 2.5 and far at z 4.5.
class ScriptQueryTest : public BulletKitScriptTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because Create and Step work on the managers it
        // prepares.
        BulletKitScriptTest::SetUp();
        near = &Create("near on layer 2", {"BoxCollider"}, Vector3f(0, 0, 3));
        near->SetLayer(2);
        far = &Create("far", {"BoxCollider", "Rigidbody"}, Vector3f(0, 0, 5));
        // Without this the body would start to fall during Step and leave the y 0 line the rays
        // run along.
        Get<::Rigidbody>(*far).SetUseGravity(false);
        ball = &Create("ball", {"SphereCollider"}, Vector3f(5, 0, 0));
        Step();
    }

    // Plain pointers that SetUp fills; the fixture destroys the objects after the test, so nothing
    // is deleted here.
    GameObject* near = nullptr;
    GameObject* far = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(ScriptQueryTest, RaycastFillsTheHitAndSkipsLayerTwoByDefault)
{
    ze::RaycastHit hit;
    // The default mask leaves out layer 2, so the ray passes through near and meets far at 5 - 0.5
    // = 4.5. The direction has length 2, yet the distance is in world units.
    ASSERT_TRUE(ze::Physics::Raycast(ze::Vector3(0, 0, 0), ze::Vector3(0, 0, 2), hit)) << "the direction is normalised";
    EXPECT_EQ(hit.get_collider(), Script<ZelvoEngine::BoxCollider>(*far, ::BoxCollider::kClassID));
    EXPECT_NEAR(hit.get_distance(), 4.5f, 1e-3f);
    EXPECT_NEAR(hit.get_point().z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.get_normal().z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.get_rigidbody(), Script<ZelvoEngine::Rigidbody>(*far, ::Rigidbody::kClassID));

    // Mask -1 has every bit set, so layer 2 counts and near, whose face is at 2.5, is the closer
    // hit.
    ASSERT_TRUE(ze::Physics::Raycast(ze::Ray(ze::Vector3(0, 0, 0), ze::Vector3(0, 0, 1)), hit, 10.0f, -1));
    EXPECT_EQ(hit.get_collider(), Script<ZelvoEngine::BoxCollider>(*near, ::BoxCollider::kClassID));
    EXPECT_TRUE(hit.get_rigidbody().IsNull()) << "a static collider has no body";
    // This call uses the default mask again: near is skipped and far begins at 4.5, beyond the
    // limit of 4. The miss also has to empty the record filled above.
    EXPECT_FALSE(ze::Physics::Raycast(ze::Vector3(0, 0, 0), ze::Vector3(0, 0, 1), hit, 4.0f)) << "short of the far box";
    EXPECT_TRUE(hit.get_collider().IsNull());
}

TEST_F(ScriptQueryTest, ADirectionTooShortFindsNothing)
{
    ze::RaycastHit hit;
    // Fills the record first, so the null collider checked below proves that the failed cast
    // cleared it.
    ASSERT_TRUE(ze::Physics::Raycast(ze::Vector3(0, 0, 0), ze::Vector3(0, 0, 1), hit));
    EXPECT_FALSE(ze::Physics::Raycast(ze::Vector3(0, 0, 0), ze::Vector3(0, 0, 1e-6f), hit));
    EXPECT_TRUE(hit.get_collider().IsNull()) << "the hit's collider is cleared";
    EXPECT_FALSE(ze::Physics::SphereCast(ze::Vector3(0, 0, 0), 0.5f, ze::Vector3(0, 0, 0), hit));
    // A direction of zero length gives an array of length 0, not null, so scripts can loop over
    // the result without a check.
    auto none = ze::Physics::RaycastAll(ze::Vector3(0, 0, 0), ze::Vector3(0, 0, 0), INFINITY, -1);
    ASSERT_FALSE(none.IsNull());
    EXPECT_EQ(none->GetLength(), 0);
}

TEST_F(ScriptQueryTest, RaycastAllReturnsEveryHitAsARecord)
{
    auto hits = ze::Physics::RaycastAll(ze::Ray(ze::Vector3(0, 0, 0), ze::Vector3(0, 0, 1)), 100.0f, -1);
    ASSERT_EQ(hits->GetLength(), 2);
    std::vector<float> distances;
    for (const ze::RaycastHit& hit : *hits)
        distances.push_back(hit.get_distance());
    // The test does not rely on the order of the hits, so the distances are sorted before they are
    // compared.
    std::sort(distances.begin(), distances.end());
    EXPECT_NEAR(distances[0], 2.5f, 1e-3f);
    EXPECT_NEAR(distances[1], 4.5f, 1e-3f);
    // Mask -5 is every bit except the one worth 4, which is layer 2, so near drops out and far
    // remains.
    EXPECT_EQ(ze::Physics::RaycastAll(ze::Vector3(0, 0, 0), ze::Vector3(0, 0, 1), 100.0f, -5)->GetLength(), 1);
}

TEST_F(ScriptQueryTest, SphereCastsOverlapsAndChecks)
{
    ze::RaycastHit hit;
    ASSERT_TRUE(ze::Physics::SphereCast(ze::Vector3(0, 0, 0), 0.25f, ze::Vector3(0, 0, 1), hit)) << "skips layer 2";
    EXPECT_EQ(hit.get_collider(), Script<ZelvoEngine::BoxCollider>(*far, ::BoxCollider::kClassID));
    // The distance is how far the sphere's centre travels: the face at 4.5 less the radius 0.25
    // gives 4.25.
    EXPECT_NEAR(hit.get_distance(), 4.25f, 1e-2f);

    // The sphere spans z 1.25 to 2.75, which reaches into near at 2.5 and stays clear of far at
    // 4.5.
    auto touching = ze::Physics::OverlapSphere(ze::Vector3(0, 0, 2), 0.75f);
    ASSERT_EQ(touching->GetLength(), 1) << "layer 2 included";
    EXPECT_EQ((*touching)[0], Script<ZelvoEngine::BoxCollider>(*near, ::BoxCollider::kClassID));
    // The ball is at (5, 0, 0). Centres 0.9 apart are less than the two radii of 0.5 together,
    // while 2 apart in the next check is more.
    EXPECT_TRUE(ze::Physics::CheckSphere(ze::Vector3(5, 0, 0.9f), 0.5f, -1));
    EXPECT_FALSE(ze::Physics::CheckSphere(ze::Vector3(5, 0, 2), 0.5f, -1));
}

TEST_F(ScriptQueryTest, AHitsTransformIsItsBodysElseItsCollidersElseNull)
{
    // A body whose only collider sits on a child.
    GameObject& cart = Create("cart", {"Rigidbody"}, Vector3f(0, 5, 0));
    Get<::Rigidbody>(cart).SetUseGravity(false);
    GameObject& panel = Create("panel", {}, Vector3f(0, 5, 2));
    TransformOf(panel).SetParent(&TransformOf(cart));
    std::string error;
    // The collider is added once the panel is already a child of the cart, so the body it belongs
    // to is the cart's.
    ASSERT_NE(AddComponentByName(panel, "BoxCollider", &error), nullptr) << error;
    // SetUp's step ran before the cart and panel existed, so another one follows their creation.
    Step();
    auto transformOf = [](GameObject& gameObject) { return Script<ze::Transform>(gameObject, ::Transform::kClassID); };

    ze::RaycastHit hit;
    ASSERT_TRUE(ze::Physics::Raycast(ze::Vector3(0, 5, 0), ze::Vector3(0, 0, 1), hit));
    ASSERT_EQ(hit.get_collider(), Script<ze::BoxCollider>(panel, ::BoxCollider::kClassID));
    EXPECT_EQ(hit.get_transform(), transformOf(cart)) << "the body's, not the collider's";
    // The same hit record is asked again after each destruction, with no new cast: get_transform
    // looks at what still exists at the time of the call.
    DestroyObjectHighLevel(&Get<::Rigidbody>(cart), true);
    EXPECT_EQ(hit.get_transform(), transformOf(panel)) << "a gone body falls back to the collider";
    DestroyObjectHighLevel(&Get<::BoxCollider>(panel), true);
    EXPECT_TRUE(hit.get_transform().IsNull()) << "a gone collider gives null, not an exception";

    ASSERT_TRUE(ze::Physics::Raycast(ze::Vector3(0, 0, 0), ze::Vector3(0, 0, 1), hit, 10.0f, -1));
    EXPECT_EQ(hit.get_transform(), transformOf(*near)) << "a static collider's own";
    EXPECT_FALSE(ze::Physics::Raycast(ze::Vector3(0, 0, 0), ze::Vector3(0, 0, -1), hit));
    EXPECT_TRUE(hit.get_transform().IsNull());
}
}  // namespace
