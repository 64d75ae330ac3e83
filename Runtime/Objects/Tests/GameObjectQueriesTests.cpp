/*
 * Checks tag and camera lookup, the broadcast to everyone and component searches through a
 * hierarchy. Each test builds its own game objects through the fixture, runs a query, and compares
 * names rather than pointers where the order of the results matters. Activation is part of the
 * setup: an object that was never activated, or was deactivated again, drops out of the tag
 * lookups and the broadcast. The broadcast test reports through a static callback and a static
 * name list, so both need resetting between uses.
 */
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Tests/SceneServicesTestSupport.h"
#include "Runtime/Objects/Transform.h"

class GameObjectQueriesTest : public SceneServicesTest
{
protected:
    // The callback is static and outlives the test that set it. It is cleared before the base
    // class tears down, so that messages sent from there cannot run a leftover lambda.
    void TearDown() override
    {
        TestReceiver::onMessage = nullptr;
        SceneServicesTest::TearDown();
    }

    // The tag is set before activation, so the object already carries it when it becomes active.
    // The order of calls to this method is the order the tag lookups are expected to return.
    GameObject& MakeActive(const char* name, GameObject* parent = nullptr, uint16_t tag = 0)
    {
        GameObject& gameObject = MakeGameObject(name, parent);
        gameObject.SetTag(tag);
        gameObject.Activate();
        return gameObject;
    }

    // Static because the broadcast lambda captures nothing and still has to reach the list. The
    // names survive from one test to the next, so a test clears them before it counts on the
    // contents.
    static std::vector<std::string>& Received()
    {
        static std::vector<std::string> names;
        return names;
    }
};

namespace
{
std::vector<std::string> NamesOf(const std::vector<GameObject*>& gameObjects)
{
    std::vector<std::string> names;
    for (GameObject* gameObject : gameObjects)
        names.push_back(gameObject->GetName());
    return names;
}

// A component reports the name of its game object, so the entries read as owner and class, for
// example "a1:TestReceiver".
std::vector<std::string> OwnerNamesOf(const std::vector<Component*>& components)
{
    std::vector<std::string> names;
    for (Component* component : components)
        names.push_back(std::string(component->GetName()) + ":" + component->GetClassName());
    return names;
}
}  // namespace

TEST_F(GameObjectQueriesTest, GameObjectsAreFoundByTagInActivationOrder)
{
    GameObject& enemyA = MakeActive("EnemyA", nullptr, 20000);
    MakeActive("Player", nullptr, 6);
    GameObject& hidden = MakeGameObject("Hidden");
    hidden.SetTag(20000);
    MakeActive("EnemyB", nullptr, 20000);
    MakeActive("Untagged");

    // EnemyA wins because it was activated before EnemyB. Hidden has the same tag but was never
    // activated, so neither lookup returns it.
    EXPECT_EQ(FindGameObjectWithTag(20000), &enemyA);
    std::vector<GameObject*> enemies;
    FindGameObjectsWithTag(20000, enemies);
    EXPECT_EQ(NamesOf(enemies), (std::vector<std::string>{"EnemyA", "EnemyB"}));
    // Tag 0 is never a match, although the active object "Untagged" carries exactly that value.
    EXPECT_EQ(FindGameObjectWithTag(0), nullptr);
    EXPECT_EQ(FindGameObjectWithTag(7), nullptr);

    // With the first match gone from the active objects, the next one in activation order takes
    // its place.
    enemyA.Deactivate(kNormalDeactivate);
    EXPECT_STREQ(FindGameObjectWithTag(20000)->GetName(), "EnemyB");
}

TEST_F(GameObjectQueriesTest, MainCameraIsTheFirstEnabledTaggedCamera)
{
    EXPECT_EQ(FindMainCamera(), nullptr);
    GameObject& disabled = MakeActive("Disabled", nullptr, kMainCameraTagValue);
    Behaviour& off = *static_cast<Behaviour*>(AddComponent(disabled, kCameraClassID, nullptr, nullptr));
    off.SetEnabled(false);
    MakeActive("NoCamera", nullptr, kMainCameraTagValue);
    GameObject& untagged = MakeActive("Untagged");
    AddComponent(untagged, kCameraClassID, nullptr, nullptr);
    // Three near misses are present: the tag with a disabled camera, the tag without a camera, and
    // a camera without the tag. None may be returned.
    EXPECT_EQ(FindMainCamera(), nullptr);

    GameObject& main = MakeActive("Main", nullptr, kMainCameraTagValue);
    Component* camera = AddComponent(main, kCameraClassID, nullptr, nullptr);
    // "Disabled" and "NoCamera" carry the same tag and were activated earlier, so the search has
    // to go on past them instead of stopping at the first tagged object.
    EXPECT_EQ(FindMainCamera(), camera);
    EXPECT_EQ(ObjectDescription(camera), "Main (ZelvoEngine.Camera)");
    EXPECT_EQ(ObjectDescription(&main), "Main (ZelvoEngine.GameObject)");
    EXPECT_EQ(ObjectDescription(nullptr), "null");
    EXPECT_EQ(ComponentDisplayName(camera), "Camera");
}

TEST_F(GameObjectQueriesTest, BroadcastGoesInInstanceIDOrderAndSkipsDeactivatedReceivers)
{
    GameObject& first = MakeActive("First");
    GameObject& second = MakeActive("Second");
    GameObject& third = MakeActive("Third");
    MakeGameObject("Inactive");
    for (GameObject* gameObject : {&first, &second, &third})
        AddComponent(*gameObject, kTestReceiverClassID, nullptr, nullptr);
    // Run-time IDs count down, so the newest game object is reached first; it deactivates Second.
    static GameObject* s_Second;
    s_Second = &second;
    // Third is reached first and deactivates Second before its turn, so Second is never recorded.
    // When First runs the same code, Second is already inactive.
    TestReceiver::onMessage = [](TestReceiver& receiver, int) {
        Received().push_back(receiver.GetName());
        s_Second->Deactivate(kNormalDeactivate);
    };
    Received().clear();
    MessageData none;
    SendMessageToEveryone(kOnLayersChanged, none);
    EXPECT_EQ(Received(), (std::vector<std::string>{"Third", "First"}));
}

TEST_F(GameObjectQueriesTest, ComponentsInTheHierarchy)
{
    // root > (a > a1, b [inactive] > b1)
    GameObject& root = MakeActive("root");
    GameObject& a = MakeActive("a", &root);
    GameObject& a1 = MakeActive("a1", &a);
    GameObject& b = MakeActive("b", &root);
    GameObject& b1 = MakeActive("b1", &b);
    // Deactivating b also takes b1 out of the active hierarchy, although b1 itself is not touched.
    b.Deactivate(kNormalDeactivate);
    for (GameObject* gameObject : {&root, &a1, &b, &b1})
        AddComponent(*gameObject, kTestReceiverClassID, nullptr, nullptr);
    // Only a gets the derived class, which separates the searches that accept subclasses from the
    // exact one.
    AddComponent(a, kTestReceiverChildClassID, nullptr, nullptr);

    std::vector<Component*> active;
    CollectComponentsInChildren(root, false, kTestReceiverClassID, active);
    EXPECT_EQ(OwnerNamesOf(active), (std::vector<std::string>{"root:TestReceiver", "a:TestReceiverChild",
                                                             "a1:TestReceiver"}));
    std::vector<Component*> all;
    CollectComponentsInChildren(root, true, kTestReceiverClassID, all);
    // The five are root, a, a1, b and b1: inactive objects count now, and the derived receiver on
    // a still matches.
    EXPECT_EQ(all.size(), 5u);
    std::vector<Component*> transforms;
    CollectComponentsInChildren(b, true, kTransformClassID, transforms);
    EXPECT_EQ(OwnerNamesOf(transforms), (std::vector<std::string>{"b:Transform", "b1:Transform"}));

    std::vector<Component*> exact;
    // The exact search leaves out a, whose receiver is of the derived class, yet it includes the
    // inactive b and b1 without being asked to.
    CollectComponentsOfExactClassInHierarchy(root, kTestReceiverClassID, exact);
    EXPECT_EQ(OwnerNamesOf(exact), (std::vector<std::string>{"root:TestReceiver", "a1:TestReceiver",
                                                            "b:TestReceiver", "b1:TestReceiver"}));

    EXPECT_EQ(FindComponentOfType(a, kTestReceiverClassID, nullptr), a.QueryComponentExactClass(kTestReceiverChildClassID));
    EXPECT_EQ(FindComponentOfType(a, kMonoBehaviourClassID, nullptr), nullptr);
    // a1 has a receiver of its own, but not of the child class, so the search moves up to a. In
    // the next line b1 satisfies the request itself, even though it is inactive.
    EXPECT_STREQ(FindComponentInSelfOrParents(a1, kTestReceiverChildClassID)->GetName(), "a");
    EXPECT_STREQ(FindComponentInSelfOrParents(b1, kTestReceiverClassID)->GetName(), "b1");
    EXPECT_EQ(FindComponentInSelfOrParents(a1, kCameraClassID), nullptr);
}
