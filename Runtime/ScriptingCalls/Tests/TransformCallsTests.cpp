// Transforms and behaviours through their calls, checked on the engine's objects.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"
#include "Runtime/ScriptingCalls/Tests/CallsTestScripts.h"

namespace transformcallstests_detail
{
using namespace callstest;
using ObjectRef = managed::Ref<managed::Object>;

// Compares each component on its own within 0.00001, so rounding in the transform's arithmetic
// passes and a failure names the component that is off.
void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class TransformCallsTest : public CallsTest
{
protected:
    // The script signatures take vectors and quaternions by reference, which arrive here as
    // pointers; the getter writes its result through one.
    void (*setLocalRotation)(managed::Object*, Quaternionf*) = ResolveCall<void(managed::Object*, Quaternionf*)>(
        "ZelvoEngine.Transform::INTERNAL_set_localRotation(ZelvoEngine.Quaternion&)");
    void (*setLocalEuler)(managed::Object*, Vector3f*) = ResolveCall<void(managed::Object*, Vector3f*)>(
        "ZelvoEngine.Transform::INTERNAL_set_localEulerAngles(ZelvoEngine.Vector3&)");
    void (*setPosition)(managed::Object*, Vector3f*) =
        ResolveCall<void(managed::Object*, Vector3f*)>("ZelvoEngine.Transform::INTERNAL_set_position(ZelvoEngine.Vector3&)");
    void (*getPosition)(managed::Object*, Vector3f*) =
        ResolveCall<void(managed::Object*, Vector3f*)>("ZelvoEngine.Transform::INTERNAL_get_position(ZelvoEngine.Vector3&)");
};

TEST_F(TransformCallsTest, RotationsAreNormalisedAndAZeroQuaternionIsTheIdentity)
{
    GameObject& gameObject = Make("Turning");
    Transform& transform = TransformOf(gameObject);
    // A quaternion of length 0 cannot be normalised, as that would divide by 0. It is stored as
    // the identity, whose w is 1.
    Quaternionf zero(0, 0, 0, 0);
    setLocalRotation(Wrap(&transform), &zero);
    EXPECT_EQ(transform.GetLocalRotation().w, 1.0f);
    // Length 2, so normalising divides w by 2 and leaves 1.
    Quaternionf doubled(0, 0, 0, 2);
    setLocalRotation(Wrap(&transform), &doubled);
    EXPECT_FLOAT_EQ(transform.GetLocalRotation().w, 1.0f);

    // A quaternion holds half the angle: 90 degrees about y gives y = sin 45 and w = cos 45, both
    // the square root of 0.5, about 0.7071.
    Vector3f euler(0, 90, 0);
    setLocalEuler(Wrap(&transform), &euler);
    const Quaternionf& q = transform.GetLocalRotation();
    EXPECT_NEAR(q.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-6f);

    // A zero axis changes nothing.
    auto* rotateAround = ResolveCall<void(managed::Object*, Vector3f*, float)>(
        "ZelvoEngine.Transform::INTERNAL_CALL_RotateAroundInternal(ZelvoEngine.Transform,ZelvoEngine.Vector3&,System.Single)");
    // A copy taken before the call, so the later comparison is not the rotation against itself.
    Quaternionf before = transform.GetLocalRotation();
    Vector3f noAxis(0, 0, 0);
    rotateAround(Wrap(&transform), &noAxis, 1.0f);
    EXPECT_EQ(transform.GetLocalRotation().y, before.y);
    EXPECT_EQ(transform.GetLocalRotation().w, before.w);
}

TEST_F(TransformCallsTest, PointsUnderAZeroScaleAndParentingWithBothFlags)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    // The 0 on y makes the parent's matrix impossible to invert, which is the case the next check
    // is about.
    TransformOf(parent).SetLocalScale(Vector3f(2, 0, 1));
    TransformOf(parent).SetLocalPosition(Vector3f(1, 1, 1));
    auto* inverse = ResolveCall<Vector3f(managed::Object*, Vector3f*)>(
        "ZelvoEngine.Transform::INTERNAL_CALL_InverseTransformPoint(ZelvoEngine.Transform,ZelvoEngine.Vector3&)");
    Vector3f point(5, 7, 3);
    // Taking off the parent's position leaves (4, 6, 2). Dividing by the scale gives 4/2 = 2 on x
    // and 2/1 = 2 on z, while the axis with scale 0 gives 0 instead of an infinity.
    ExpectNear(inverse(Wrap(&TransformOf(child)), &point), Vector3f(2, 0, 2));

    // With the scale back at 1 the parent just shifts its children by (1, 1, 1), which keeps the
    // sums below simple.
    TransformOf(parent).SetLocalScale(Vector3f(1, 1, 1));
    auto* setParent = ResolveCall<void(managed::Object*, managed::Object*, bool)>(
        "ZelvoEngine.Transform::SetParent(ZelvoEngine.Transform,System.Boolean)");
    // In the world this is (1, 3, 1), the parent's position added.
    TransformOf(child).SetLocalPosition(Vector3f(0, 2, 0));
    // Keeping the local values moves the child in the world.
    setParent(Wrap(&TransformOf(child)), nullptr, false);
    EXPECT_EQ(TransformOf(child).GetParent(), nullptr);
    // The local (0, 2, 0) was kept and there is no parent to add to it, so the child went from (1,
    // 3, 1) to (0, 2, 0).
    ExpectNear(TransformOf(child).GetPosition(), Vector3f(0, 2, 0));
    // With true the world position is kept, so the local one is recomputed: (0, 2, 0) minus (1, 1,
    // 1) is (-1, 1, -1).
    setParent(Wrap(&TransformOf(child)), Wrap(&TransformOf(parent)), true);
    EXPECT_EQ(TransformOf(child).GetParent(), &TransformOf(parent));
    ExpectNear(TransformOf(child).GetPosition(), Vector3f(0, 2, 0));
    ExpectNear(TransformOf(child).GetLocalPosition(), Vector3f(-1, 1, -1));

    Vector3f target(4, 4, 4);
    // This sets the world position. The child is under the parent again, so the stored local value
    // must be (4, 4, 4) minus (1, 1, 1), or (3, 3, 3).
    setPosition(Wrap(&TransformOf(child)), &target);
    Vector3f read;
    getPosition(Wrap(&TransformOf(child)), &read);
    ExpectNear(read, target);
    ExpectNear(TransformOf(child).GetLocalPosition(), Vector3f(3, 3, 3));
}

TEST_F(TransformCallsTest, ChildrenByIndexAndFirstSibling)
{
    GameObject& parent = Make("Parent");
    GameObject& first = Make("First", &parent);
    GameObject& second = Make("Second", &parent);
    auto* getChild = ResolveCall<ObjectRef(managed::Object*, int32_t)>("ZelvoEngine.Transform::GetChild(System.Int32)");
    auto* firstSibling = ResolveCall<void(managed::Object*)>("ZelvoEngine.Transform::SetAsFirstSibling()");
    // Children are indexed in the order they were attached, so index 1 is the second one made.
    EXPECT_EQ(ScriptingWrapperToCachedPtr(getChild(Wrap(&TransformOf(parent)), 1).Get()), &TransformOf(second));
    // The nearest indices outside the valid 0 and 1, one on each side; both raise instead of
    // answering null.
    for (int32_t bad : {-1, 2})
        EXPECT_EQ(Raised([&] { getChild(Wrap(&TransformOf(parent)), bad); }),
                  "ZelvoException: Transform child out of bounds");
    // Moves the second child to index 0 and pushes the first to index 1, with neither lost.
    firstSibling(Wrap(&TransformOf(second)));
    EXPECT_EQ(TransformOf(parent).GetChild(0), &TransformOf(second));
    EXPECT_EQ(TransformOf(parent).GetChild(1), &TransformOf(first));
    firstSibling(Wrap(&TransformOf(parent)));  // a root: nothing happens
    EXPECT_EQ(TransformOf(parent).GetParent(), nullptr);
}

TEST_F(TransformCallsTest, EnabledAddsAndRemovesBehavioursFromTheirManagers)
{
    GameObject& gameObject = Make("Behaving");
    managed::Object* instance = AddScript(gameObject, Receiver::StaticClass());
    // AddScript hands back the script instance, so the native component is reached through its
    // cached pointer and then narrowed to a MonoBehaviour.
    auto* behaviour = ToMonoBehaviour(static_cast<::Object*>(ScriptingWrapperToCachedPtr(instance)));
    ASSERT_NE(behaviour, nullptr);
    auto* setEnabled = ResolveCall<void(managed::Object*, bool)>("ZelvoEngine.Behaviour::set_enabled(System.Boolean)");
    auto* activeAndEnabled = ResolveCall<bool(managed::Object*)>("ZelvoEngine.Behaviour::get_isActiveAndEnabled()");
    EXPECT_TRUE(behaviour->IsAddedToManager());
    // Disabling clears the flag and also takes the behaviour out of its manager at once; enabling
    // it again below puts it back.
    setEnabled(instance, false);
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_FALSE(behaviour->IsAddedToManager());
    EXPECT_FALSE(activeAndEnabled(instance));
    setEnabled(instance, true);
    EXPECT_TRUE(behaviour->IsAddedToManager());
    gameObject.SetActive(false);
    // The behaviour was enabled just before, so the false answer comes from its game object being
    // inactive: both must hold.
    EXPECT_FALSE(activeAndEnabled(instance));
    // A transform is no behaviour.
    EXPECT_EQ(Raised([&] { setEnabled(Wrap(&TransformOf(gameObject)), true); }), "NullReferenceException: ");
}
}  // namespace transformcallstests_detail
