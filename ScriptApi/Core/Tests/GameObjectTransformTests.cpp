/*
 * Runs the game object, component and transform proxies against the fake engine. Each test fills
 * the tables of Fake() by instance ID, calls proxy methods, then checks the references they
 * return, the values written back, or the log in Fake().calls. That log grows through a whole test
 * and is compared as a complete list, so an extra logged call placed before such a check changes
 * its outcome. The component searches walk the tables of parents, children and active objects,
 * while the rotation tests compare with products worked out by hand.
 */
#include <gtest/gtest.h>

#include "ScriptApi/Core/ComponentClasses.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Tests/FakeEngineCalls.h"
#include "ScriptApi/Core/TransformChildEnumerator.h"
#include "ScriptApi/Core/ZelvoException.h"
#include "TestSupport/ManagedExceptions.h"

using ZelvoEngine::Camera;
using ZelvoEngine::Collider;
using ZelvoEngine::GameObject;
using ZelvoEngine::Quaternion;
using ZelvoEngine::RectTransform;
using ZelvoEngine::SendMessageOptions;
using ZelvoEngine::Space;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;
using ZelvoEngine::ZelvoException;
using fakeengine::AddChild;
using fakeengine::Fake;
using fakeengine::NewGameObject;
using fakeengine::NewProxy;

namespace gameobjecttransformtests_detail
{
// The fake's state is shared by the whole process, so it is cleared both before and after each
// test. Instance IDs, log entries and table rows therefore never reach the next test.
class GameObjectTransformTest : public ::testing::Test
{
protected:
    GameObjectTransformTest() { fakeengine::Reset(); }
    ~GameObjectTransformTest() override { fakeengine::Reset(); }

    // The lookup uses operator[], which inserts a null reference for an unknown ID. Pass only
    // objects that came from NewGameObject, since callers dereference the result at once.
    managed::Ref<Transform> TransformOf(GameObject& gameObject) { return Fake().transformOf[gameObject.instanceId]; }
};

// A class derived from RectTransform: the parent setter's test is for the exact class only.
class DerivedRectTransform : public RectTransform
{
    MANAGED_CLASS(DerivedRectTransform, RectTransform)
};
}  // namespace gameobjecttransformtests_detail

using namespace gameobjecttransformtests_detail;

MANAGED_REGISTER(gameobjecttransformtests_detail::DerivedRectTransform, "CoreTests.dll", "Tests", "DerivedRectTransform") {}

// The tree is root with the children inactive and second, in that order, and below sits under
// inactive. Neither root nor inactive has a component at first, so a hit must come from below or
// second.
TEST_F(GameObjectTransformTest, TheChildWalkSkipsInactiveObjectsButDescendsThroughThem)
{
    managed::Ref<GameObject> root = NewGameObject();
    managed::Ref<GameObject> inactive = NewGameObject(false);
    managed::Ref<GameObject> below = NewGameObject();  // active itself, found only through the walk
    managed::Ref<GameObject> second = NewGameObject();
    AddChild(*root, *inactive);
    AddChild(*inactive, *below);
    AddChild(*root, *second);
    managed::Ref<Camera> belowCamera = NewProxy<Camera>();
    managed::Ref<Camera> secondCamera = NewProxy<Camera>();
    Fake().componentOf[below->instanceId] = belowCamera;
    Fake().componentOf[second->instanceId] = secondCamera;

    managed::Object* type = managed::TypeObjectOf<Camera>();
    // Both cameras can be reached. The walk enters the first child's subtree before it looks at
    // second, so belowCamera wins although it lies one level deeper.
    EXPECT_EQ(root->GetComponentInChildren(type).Get(), belowCamera.Get()) << "depth first, in child order";
    EXPECT_EQ(inactive->GetComponentInChildren(type).Get(), belowCamera.Get());
    // Now the inactive object has a live camera of its own. The search starts right at that object
    // and must still pass over it to the one below.
    Fake().componentOf[inactive->instanceId] = NewProxy<Camera>();
    EXPECT_EQ(inactive->GetComponentInChildren(type).Get(), belowCamera.Get()) << "an inactive object is not searched";

    // A dead component does not count: the walk goes on.
    Fake().alive.erase(belowCamera->instanceId);
    // Two cameras are passed over here for different reasons: the one on inactive because its
    // object is inactive, the one on below because its ID is no longer alive.
    EXPECT_EQ(root->GetComponentInChildren<Camera>().Get(), secondCamera.Get());
    // The soft cast of the generic form: another class gives null, never an exception.
    Fake().componentOf[second->instanceId] = NewProxy<Collider>();
    // The walk ends at second with a live Collider, and the cast to Camera turns that into null.
    EXPECT_TRUE(root->GetComponentInChildren<Camera>().IsNull());
    // No row of componentOf was set for root, so this is the case of no answer at all rather than
    // of a failed cast.
    EXPECT_TRUE(root->GetComponent<Camera>().IsNull());
}

// A component's generic lookup: the engine's answer of the class, null for another component
// class or none.
TEST_F(GameObjectTransformTest, AComponentsGenericLookupCastsSoftlyToTheClass)
{
    managed::Ref<Collider> self = NewProxy<Collider>();
    managed::Ref<Camera> camera = NewProxy<Camera>();
    // The row is keyed by the component's own instance ID. No game object is set up for self, so
    // the lookup must not need one.
    Fake().componentOf[self->instanceId] = camera;
    EXPECT_EQ(self->GetComponent<Camera>().Get(), camera.Get());
    Fake().componentOf[self->instanceId] = NewProxy<Collider>();
    EXPECT_TRUE(self->GetComponent<Camera>().IsNull());
    Fake().componentOf.erase(self->instanceId);
    EXPECT_TRUE(self->GetComponent<Camera>().IsNull());
}

// The chain from the bottom is leaf, middle, top. Middle is inactive and has a camera throughout,
// so any result that returns it shows that the active test was lost.
TEST_F(GameObjectTransformTest, TheParentWalkSkipsInactiveAncestorsAndGoesOnAbove)
{
    managed::Ref<GameObject> top = NewGameObject();
    managed::Ref<GameObject> middle = NewGameObject(false);
    managed::Ref<GameObject> leaf = NewGameObject();
    AddChild(*top, *middle);
    AddChild(*middle, *leaf);
    managed::Ref<Camera> topCamera = NewProxy<Camera>();
    Fake().componentOf[top->instanceId] = topCamera;
    Fake().componentOf[middle->instanceId] = NewProxy<Camera>();

    managed::Object* type = managed::TypeObjectOf<Camera>();
    EXPECT_EQ(leaf->GetComponentInParent(type).Get(), topCamera.Get());
    managed::Ref<Camera> leafCamera = NewProxy<Camera>();
    Fake().componentOf[leaf->instanceId] = leafCamera;
    // The walk begins at the object itself, so a component on leaf comes before one on top.
    EXPECT_EQ(leaf->GetComponentInParent(type).Get(), leafCamera.Get());
    Fake().componentOf.erase(top->instanceId);
    Fake().componentOf.erase(leaf->instanceId);
    // Only the camera on the inactive middle is left, and it does not count, so the walk runs out
    // of parents and gives null.
    EXPECT_TRUE(leaf->GetComponentInParent(type).IsNull());

    // From a component: its game object's walk, with the strict cast of the generic form.
    managed::Ref<Camera> onLeaf = NewProxy<Camera>();
    // This row leads from the component to leaf. Leaf has lost its own component by now, so the
    // walk climbs past middle to the Collider on top.
    Fake().gameObjectOf[onLeaf->instanceId] = leaf;
    Fake().componentOf[top->instanceId] = NewProxy<Collider>();
    // Unlike GetComponentInChildren<Camera>, which gives null for a component of another class,
    // this form raises.
    EXPECT_MANAGED_THROW(onLeaf->GetComponentInParent<Camera>(), managed::InvalidCastException);
}

TEST_F(GameObjectTransformTest, ConstructorsCreateTheEngineObjectThenAddComponentsInOrder)
{
    managed::Ref<GameObject> unnamed = managed::New<GameObject>();
    // The truth test of a proxy asks whether its instance ID is alive, so it holds only if the
    // constructor made an engine object and stored its ID.
    EXPECT_TRUE(unnamed);
    auto types = managed::Array<managed::Ref<managed::Object>>::New(2);
    types->Data()[0] = managed::Ref<managed::Object>(managed::TypeObjectOf<Camera>());
    types->Data()[1] = managed::Ref<managed::Object>(managed::TypeObjectOf<Collider>());
    GameObject::Create(managed::String::FromUtf8("Player"), types);
    GameObject::Create(managed::String::FromUtf8("Empty"), managed::Array<managed::Ref<managed::Object>>::New(0));
    // A missing list raises, but only after the object was created: "Create NoList" is in the log
    // below. An empty list is valid and simply adds nothing.
    EXPECT_MANAGED_THROW(GameObject::Create(managed::String::FromUtf8("NoList"), {}), managed::NullReferenceException);
    EXPECT_EQ(Fake().calls, (std::vector<std::string>{"Create <null>", "Create Player", "Add ZelvoEngine.Camera",
                                                      "Add ZelvoEngine.Collider", "Create Empty", "Create NoList"}));
}

TEST_F(GameObjectTransformTest, ArrayQueriesPassTheirFlagsAndCastTheWholeArray)
{
    managed::Ref<GameObject> target = NewGameObject();
    auto cameras = managed::Array<managed::Ref<Camera>>::New(1);
    cameras->Data()[0] = NewProxy<Camera>();
    Fake().foundObjects = cameras;
    managed::Ref<managed::Array<managed::Ref<Camera>>> own = target->GetComponents<Camera>();
    ASSERT_EQ(own->GetLength(), 1);
    EXPECT_EQ(own->Data()[0].Get(), cameras->Data()[0].Get());
    // The default leaves inactive objects out, so "inactive" is missing from the second log entry.
    // GetComponents, which does not recurse, passes that flag itself.
    target->GetComponentsInChildren<Camera>();
    target->GetComponentsInChildren<Camera>(true);
    EXPECT_EQ(Fake().calls, (std::vector<std::string>{"GetComponentsInternal typed inactive",
                                                      "GetComponentsInternal typed recursive",
                                                      "GetComponentsInternal typed recursive inactive"}));

    // An array of a base class is no Camera array, even when every element is one.
    auto components = managed::Array<managed::Ref<ZelvoEngine::Component>>::New(1);
    components->Data()[0] = NewProxy<Camera>();
    Fake().foundObjects = components;
    EXPECT_MANAGED_THROW(target->GetComponents<Camera>(), managed::InvalidCastException);
    // A null array is passed on as null and does not fail the cast.
    Fake().foundObjects = {};
    EXPECT_TRUE(target->GetComponents<Camera>().IsNull());
}

TEST_F(GameObjectTransformTest, MessagesAreSentWithTheirDefaultArguments)
{
    managed::Ref<GameObject> target = NewGameObject();
    managed::Ref<managed::String> name = managed::String::FromUtf8("OnHit");
    target->SendMessage(name);
    target->SendMessage(name, managed::String::FromUtf8("value"));
    // The options stand in the value's place here. The overload for them must be chosen and send a
    // null value with option 1, not the options as the value.
    target->SendMessage(name, SendMessageOptions::DontRequireReceiver);
    managed::Ref<Camera> component = NewProxy<Camera>();
    component->SendMessageUpwards(name, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(Fake().calls, (std::vector<std::string>{"SendMessage OnHit null 0", "SendMessage OnHit value 0",
                                                      "SendMessage OnHit null 1",
                                                      "Component.SendMessageUpwards OnHit null 1"}));
    // The receiver check is the engine's.
    managed::Ref<GameObject> gone = NewProxy<GameObject>(false);
    EXPECT_MANAGED_THROW(gone->SendMessage(name), managed::NullReferenceException);
}

TEST_F(GameObjectTransformTest, AValueReadOfAGoneTransformRaisesAndLeavesTheLocalAlone)
{
    managed::Ref<Transform> gone = NewProxy<Transform>(false);
    // Three distinct values other than zero, so that a partly written or zeroed result would show.
    Vector3 local(7, 8, 9);
    EXPECT_MANAGED_THROW(local = gone->get_position(), managed::NullReferenceException);
    EXPECT_EQ(local, Vector3(7, 8, 9));
}

TEST_F(GameObjectTransformTest, TranslateMovesAlongTheOwnAxesUnlessInWorldSpace)
{
    managed::Ref<Transform> transform = NewProxy<Transform>();
    Fake().position = Vector3f(1, 1, 1);
    transform->Translate(Vector3(1, 0, 0));  // the fake's TransformDirection doubles
    // The own axis (1, 0, 0) becomes (2, 0, 0) in the fake, and (1, 1, 1) plus that is (3, 1, 1).
    EXPECT_EQ(transform->get_position(), Vector3(3, 1, 1));
    // World space adds (1, 2, 3) as it is, giving (4, 3, 4). Sent through TransformDirection it
    // would have ended at (5, 5, 7).
    transform->Translate(1, 2, 3, Space::World);
    EXPECT_EQ(transform->get_position(), Vector3(4, 3, 4));
}

TEST_F(GameObjectTransformTest, RotateInWorldSpaceIsTheProductInItsGrouping)
{
    managed::Ref<Transform> transform = NewProxy<Transform>();
    const float s = 0.70710677f;
    Fake().rotation = Quaternionf(0, 0, s, s);     // 90 degrees about z
    Fake().eulerResult = Quaternionf(0, s, 0, s);  // what Euler (0, 90, 0) gives
    // The product is R * ((Inverse(R) * q) * R), with R read anew for each of its three places. In
    // exact arithmetic it equals q * R, so the final values alone cannot tell the two apart; the
    // read count and the "Inverse" entry do.
    transform->Rotate(Vector3(0, 90, 0), Space::World);
    // By hand: Inverse(R) * q = (0.5, 0.5, -0.5, 0.5); times R = (s, 0, 0, s); R times that = (0.5, 0.5, 0.5, 0.5).
    EXPECT_EQ(Fake().rotationReads, 3);
    EXPECT_NEAR(Fake().rotation.x, 0.5f, 1e-6f);
    EXPECT_NEAR(Fake().rotation.y, 0.5f, 1e-6f);
    EXPECT_NEAR(Fake().rotation.z, 0.5f, 1e-6f);
    EXPECT_NEAR(Fake().rotation.w, 0.5f, 1e-6f);
    EXPECT_EQ(Fake().calls, std::vector<std::string>{"Inverse"});
    // Euler receives radians. The comparison is exact, so the conversion must use this very float
    // constant and a single multiplication.
    EXPECT_EQ(Fake().eulerRadians.y, 90 * 0.0174532924f);

    // In its own space: localRotation times q = (-0.5, 0.5, 0.5, 0.5) by hand; rotation untouched.
    Fake().localRotation = Quaternionf(0, 0, s, s);
    transform->Rotate(Vector3(0, 90, 0));
    // The sign of x depends on the order of the factors: q times localRotation would give +0.5
    // here.
    EXPECT_NEAR(Fake().localRotation.x, -0.5f, 1e-6f);
    EXPECT_NEAR(Fake().localRotation.y, 0.5f, 1e-6f);
    EXPECT_NEAR(Fake().localRotation.z, 0.5f, 1e-6f);
    EXPECT_NEAR(Fake().localRotation.w, 0.5f, 1e-6f);
    // The count is still 3, so a turn in own space never reads the world rotation.
    EXPECT_EQ(Fake().rotationReads, 3);
}

TEST_F(GameObjectTransformTest, RotateAboutAnAxisTurnsOwnAxesToWorldAndDegreesToRadians)
{
    managed::Ref<Transform> transform = NewProxy<Transform>();
    // Without a space argument the axis counts as the transform's own, and the fake doubles (0, 1,
    // 0) to (0, 2, 0).
    transform->Rotate(Vector3(0, 1, 0), 90);
    EXPECT_EQ(Fake().rotateAxis, Vector3f(0, 2, 0)) << "through TransformDirection";
    EXPECT_EQ(Fake().rotateRadians, 90 * 0.017453292f);
    // In world space the axis goes to the engine unchanged, while the angle is still converted.
    transform->Rotate(Vector3(0, 1, 0), 45, Space::World);
    EXPECT_EQ(Fake().rotateAxis, Vector3f(0, 1, 0));
    EXPECT_EQ(Fake().rotateRadians, 45 * 0.017453292f);
}

TEST_F(GameObjectTransformTest, OnlyAnExactRectTransformWarnsWhenItsParentIsSet)
{
    managed::Ref<Transform> parent = NewProxy<Transform>();
    managed::Ref<RectTransform> rect = NewProxy<RectTransform>();
    managed::Ref<DerivedRectTransform> derived = NewProxy<DerivedRectTransform>();
    managed::Ref<Transform> plain = NewProxy<Transform>();
    rect->set_parent(parent);
    derived->set_parent(parent);
    plain->set_parent(parent);
    rect->SetParent(parent);
    const std::string rectId = std::to_string(rect->instanceId);
    // The warning comes before the parent is set and names the rect's ID. The derived and plain
    // transforms log the set alone, and so does SetParent, even on the exact class.
    EXPECT_EQ(Fake().calls, (std::vector<std::string>{"Log 1 " + rectId + " SetParent", "set_parentInternal",
                                                      "set_parentInternal", "set_parentInternal", "SetParent keep"}));
    EXPECT_EQ(rect->get_parent().Get(), parent.Get());
}

TEST_F(GameObjectTransformTest, TheChildEnumeratorReadsTheChildCountAtEveryStep)
{
    managed::Ref<GameObject> root = NewGameObject();
    managed::Ref<Transform> transform = TransformOf(*root);
    // With no children the first step already fails.
    managed::IEnumerator empty = transform->GetEnumerator();
    EXPECT_FALSE(empty->MoveNext());
    EXPECT_MANAGED_THROW(transform->GetEnumerator()->get_Current(), ZelvoException) << "Current before MoveNext";

    managed::Ref<GameObject> first = NewGameObject();
    managed::Ref<GameObject> second = NewGameObject();
    AddChild(*root, *first);
    AddChild(*root, *second);
    // A new enumerator stands before the first child, so MoveNext must come before get_Current.
    managed::IEnumerator children = transform->GetEnumerator();
    ASSERT_TRUE(children->MoveNext());
    EXPECT_EQ(children->get_Current().Get(), TransformOf(*first).Get());
    // A child removed during the walk shortens it.
    Fake().childrenOf[transform->instanceId].erase(Fake().childrenOf[transform->instanceId].begin());
    // The enumerator stood on child 0 of two. With one removed the count is 1, so there is no
    // child 1 to step to, and the remaining child is not visited.
    EXPECT_FALSE(children->MoveNext());
    // Reset goes back before the first child. Child 0 is now the former second one, because the
    // erase moved it up.
    children->Reset();
    ASSERT_TRUE(children->MoveNext());
    EXPECT_EQ(children->get_Current().Get(), TransformOf(*second).Get());
}
