#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Tests/SceneServicesTestSupport.h"
#include "Runtime/Objects/Transform.h"

namespace destroyobjecttests_detail
{
constexpr int kFakeScriptComponentClassID = 37;

// Behaves like a script component on destruction: its will-destroy step sets
// its being-destroyed flag, then runs the test's "script".
class FakeScriptComponent : public Component
{
public:
    static constexpr int kClassID = kFakeScriptComponentClassID;
    explicit FakeScriptComponent(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    bool IsScriptComponent() const override { return true; }
    bool IsBeingDestroyed() const override { return beingDestroyed; }
    void OnWillDestroy() override
    {
        beingDestroyed = true;
        ++destroySteps;
        if (onDestroyStep)
            onDestroyStep();
    }

    bool beingDestroyed = false;
    int destroySteps = 0;
    std::function<void()> onDestroyStep;
};

void RegisterFakeScriptComponentClass()
{
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kFakeScriptComponentClassID, kComponentClassID, "FakeScriptComponent",
                          sizeof(FakeScriptComponent), ProduceObject<FakeScriptComponent>, false);
}

void RegisterDestroyTestClasses()
{
    RegisterClassCallbacks(kFakeScriptComponentClassID, RegisterFakeScriptComponentClass, nullptr, nullptr, nullptr);
}

const ObjectModelTestClassRegistrar g_DestroyTestClasses(RegisterDestroyTestClasses);
}  // namespace destroyobjecttests_detail

using namespace destroyobjecttests_detail;

class DestroyObjectTest : public SceneServicesTest
{
protected:
    void TearDown() override
    {
        TestBehaviour::Log().clear();
        SetDisableImmediateDestruction(false);
        SceneServicesTest::TearDown();
    }

    static std::vector<int>& Deleted()
    {
        static std::vector<int> ids;
        return ids;
    }
    static void RecordDeletion(void*, Object* sender, int eventIndex)
    {
        if (eventIndex == kWillDestroyEvent)
            Deleted().push_back(sender->GetInstanceID());
    }
    // Records the deletion order of the game object and its components.
    void Watch(GameObject& gameObject, std::vector<std::pair<int, std::string>>& names)
    {
        gameObject.AddEvent(RecordDeletion, nullptr);
        names.push_back({gameObject.GetInstanceID(), gameObject.GetName()});
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(i);
            component->AddEvent(RecordDeletion, nullptr);
            names.push_back({component->GetInstanceID(), std::string(gameObject.GetName()) + "." +
                                                             component->GetClassName()});
        }
    }
};

TEST_F(DestroyObjectTest, HierarchyIsDeletedLeavesFirstAndDetachedFromItsParent)
{
    GameObject& holder = MakeGameObject("holder");
    GameObject& a = MakeGameObject("A", &holder);
    GameObject& b = MakeGameObject("B", &a);
    GameObject& c = MakeGameObject("C", &a);
    GameObject& d = MakeGameObject("D", &b);
    AddComponent(d, kTestReceiverClassID, nullptr, nullptr);
    holder.Activate();
    std::vector<std::pair<int, std::string>> names;
    for (GameObject* gameObject : {&a, &b, &c, &d})
        Watch(*gameObject, names);
    const size_t tableSizeBefore = [] {
        std::vector<Object*> objects;
        return static_cast<size_t>(Object::FindObjectsOfType(kObjectClassID, &objects, false));
    }();

    Deleted().clear();
    DestroyObjectHighLevel(&a, false);
    std::vector<std::string> order;
    for (int id : Deleted())
        for (const auto& entry : names)
            if (entry.first == id)
                order.push_back(entry.second);
    EXPECT_EQ(order, (std::vector<std::string>{"D.Transform", "D.TestReceiver", "D", "B.Transform", "B",
                                               "C.Transform", "C", "A.Transform", "A"}));
    EXPECT_EQ(TransformOf(holder).GetChildCount(), 0);
    for (const auto& entry : names)
        EXPECT_FALSE(IsAlive(entry.first)) << entry.second;
    std::vector<Object*> objects;
    EXPECT_EQ(static_cast<size_t>(Object::FindObjectsOfType(kObjectClassID, &objects, false)),
              tableSizeBefore - names.size());
    EXPECT_TRUE(holder.IsActive());
}

TEST_F(DestroyObjectTest, BehavioursLeaveTheirManagersBeforeDeletion)
{
    GameObject& gameObject = MakeGameObject("Host");
    TestBehaviour& behaviour = *static_cast<TestBehaviour*>(AddComponent(gameObject, kTestBehaviourClassID, nullptr, nullptr));
    behaviour.name = "b";
    gameObject.Activate();
    ASSERT_TRUE(behaviour.IsAddedToManager());
    DestroyObjectHighLevel(&gameObject, false);
    TestBehaviour::Log().clear();
    GetBehaviourManager().Update();
    EXPECT_TRUE(TestBehaviour::Log().empty());
}

TEST_F(DestroyObjectTest, RefusedDestructionsLeaveEverythingInPlace)
{
    GameObject& gameObject = MakeGameObject("Body");
    gameObject.Activate();
    Component& transform = *gameObject.QueryTransform();
    Component* rigidbody = AddComponent(gameObject, kRigidbodyClassID, nullptr, nullptr);
    Component* hinge = AddComponent(gameObject, kHingeJointClassID, nullptr, nullptr);
    ASSERT_NE(hinge, nullptr);
    LogMessageCapture log;

    DestroyObjectHighLevel(&transform, false);
    EXPECT_TRUE(log.Contains("Can't destroy Transform component of 'Body'. If you want to destroy the game object, "
                             "please call 'Destroy' on the game object instead. Destroying the transform component "
                             "is not allowed."));
    DestroyObjectHighLevel(rigidbody, false);
    EXPECT_TRUE(log.Contains("Can't remove Rigidbody because HingeJoint depends on it"));
    EXPECT_EQ(gameObject.GetComponentCount(), 3);

    SetDisableImmediateDestruction(true);
    DestroyObjectHighLevel(hinge, false);
    EXPECT_TRUE(log.Contains("Destroying components immediately is not permitted during physics trigger/contact, "
                             "animation event callbacks or OnValidate. You must use Destroy instead."));
    DestroyObjectHighLevel(&gameObject, false);
    EXPECT_TRUE(log.Contains("Destroying GameObjects immediately is not permitted"));
    SetDisableImmediateDestruction(false);
    EXPECT_EQ(gameObject.GetComponentCount(), 3);

    // The joint may go; then nothing holds the rigid body back.
    const int hingeID = hinge->GetInstanceID();
    DestroyObjectHighLevel(hinge, false);
    EXPECT_FALSE(IsAlive(hingeID));
    std::string error = "unchanged";
    EXPECT_TRUE(CanRemoveComponent(*rigidbody, &error));
    EXPECT_EQ(error, "");
    DestroyObjectHighLevel(rigidbody, false);
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
}

TEST_F(DestroyObjectTest, DependencyCheckComparesExactClassesAndCountsDuplicates)
{
    GameObject& gameObject = MakeGameObject("Audio");
    Component* source = AddComponent(gameObject, kAudioSourceClassID, nullptr, nullptr);
    AddComponent(gameObject, kAudioLowPassFilterClassID, nullptr, nullptr);
    std::string error;
    EXPECT_TRUE(CanRemoveComponent(*source, &error));

    GameObject& joints = MakeGameObject("Joints");
    Component* first = AddComponent(joints, kRigidbodyClassID, nullptr, nullptr);
    AddComponent(joints, kHingeJointClassID, nullptr, nullptr);
    EXPECT_FALSE(CanRemoveComponent(*first, &error));
    // Forced removal skips the dependency check only.
    const int firstID = first->GetInstanceID();
    DestroyObjectHighLevel(first, true);
    EXPECT_FALSE(IsAlive(firstID));
    EXPECT_EQ(joints.QueryComponentExactClass(kRigidbodyClassID), nullptr);

    Component* detached = static_cast<Component*>(
        Object::CreateByClassID(kRigidbodyClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_FALSE(CanRemoveComponent(*detached, &error));
    const int detachedID = detached->GetInstanceID();
    DestroyObjectHighLevel(detached, false);
    EXPECT_FALSE(IsAlive(detachedID));
}

TEST_F(DestroyObjectTest, RectTransformAndAssetBundleAreRefused)
{
    // A transform is never removed, not even forced: its children would lose their parent.
    GameObject& canvas = MakeGameObject("Canvas");
    MakeGameObject("Child", &canvas);
    DestroyObjectHighLevel(canvas.QueryTransform(), true);
    GameObject& ui = NewTestGameObject("UI");
    m_Created.push_back(ui.GetInstanceID());
    Component* rect = AddComponent(ui, kRectTransformClassID, nullptr, nullptr);
    ASSERT_NE(rect, nullptr);
    LogMessageCapture log;
    DestroyObjectHighLevel(rect, true);
    EXPECT_TRUE(log.Contains("Can't destroy RectTransform component of 'UI'. If you want to destroy the game object, "
                             "please call 'Destroy' on the game object instead. Destroying the RectTransform "
                             "component is not allowed."));
    EXPECT_EQ(ui.GetComponentCount(), 1);
    EXPECT_EQ(canvas.GetComponentCount(), 1);
}

TEST_F(DestroyObjectTest, ScriptsDestroyingTheirOwnObjectsFromTheirStepsAreRefusedSafely)
{
    GameObject& gameObject = MakeGameObject("Self");
    HookComponent& hook = *static_cast<HookComponent*>(AddComponent(gameObject, kHookComponentClassID, nullptr, nullptr));
    gameObject.Activate();
    LogMessageCapture log;

    // From the disable step of the deactivation walk.
    hook.onDeactivate = [&] { DestroyObjectHighLevel(&gameObject, false); };
    gameObject.Deactivate(kNormalDeactivate);
    EXPECT_TRUE(log.Contains("Cannot destroy GameObject while it is being activated or deactivated."));
    hook.onDeactivate = nullptr;
    gameObject.Activate();

    // From the destroy step of the will-destroy pass; the destruction itself goes on.
    const int id = gameObject.GetInstanceID();
    const int hookID = hook.GetInstanceID();
    hook.onWillDestroy = [&] { DestroyObjectHighLevel(&gameObject, false); };
    log.Clear();
    DestroyObjectHighLevel(&gameObject, false);
    EXPECT_TRUE(log.Contains("Destroying object multiple times. Don't use DestroyImmediate on the same object in "
                             "OnDisable or OnDestroy."));
    EXPECT_FALSE(IsAlive(id));
    EXPECT_FALSE(IsAlive(hookID));
}

TEST_F(DestroyObjectTest, ComponentThatDestroysItselfInItsDestroyStep)
{
    GameObject& gameObject = MakeGameObject("Host");
    HookComponent& hook = *static_cast<HookComponent*>(AddComponent(gameObject, kHookComponentClassID, nullptr, nullptr));
    gameObject.Activate();
    const int hookID = hook.GetInstanceID();
    int destroySteps = 0;
    hook.onWillDestroy = [&] {
        ++destroySteps;
        Object* self = Object::IDToPointer(hookID);
        int index = gameObject.GetComponentIndex(static_cast<Component*>(self));
        gameObject.RemoveComponentAtIndex(index);
        DestroySingleObject(self);
    };
    DestroyObjectHighLevel(&hook, false);
    EXPECT_EQ(destroySteps, 1);
    EXPECT_FALSE(IsAlive(hookID));
    EXPECT_EQ(gameObject.GetComponentCount(), 1);

    // While the game object activates, its components cannot be destroyed.
    HookComponent& second = *static_cast<HookComponent*>(AddComponent(gameObject, kHookComponentClassID, nullptr, nullptr));
    LogMessageCapture log;
    second.onDeactivate = [&] { DestroyObjectHighLevel(&second, false); };
    gameObject.Deactivate(kNormalDeactivate);
    EXPECT_TRUE(log.Contains("Cannot destroy Component while GameObject is being activated or deactivated."));
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
}

TEST_F(DestroyObjectTest, ScriptComponentBeingDestroyedIsNotDestroyedAgain)
{
    const std::string twice =
        "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
    GameObject& gameObject = MakeGameObject("Host");
    gameObject.Activate();
    auto& script = *static_cast<FakeScriptComponent*>(
        AddComponent(gameObject, kFakeScriptComponentClassID, nullptr, nullptr));
    const int scriptID = script.GetInstanceID();
    LogMessageCapture log;

    // The script destroys itself immediately from its destroy step: refused, and
    // the outer destruction still removes it once.
    int destroySteps = 0;
    script.onDestroyStep = [&] {
        if (++destroySteps == 1)
            DestroyObjectHighLevel(&script, false);
    };
    DestroyObjectHighLevel(&script, false);
    EXPECT_TRUE(log.Contains(twice));
    EXPECT_EQ(destroySteps, 1);
    EXPECT_FALSE(IsAlive(scriptID));
    EXPECT_EQ(gameObject.GetComponentCount(), 1);

    // The flag is checked first: attached or not, nothing runs and nothing is removed.
    auto& attached = *static_cast<FakeScriptComponent*>(
        AddComponent(gameObject, kFakeScriptComponentClassID, nullptr, nullptr));
    auto& detached = *static_cast<FakeScriptComponent*>(
        Object::CreateByClassID(kFakeScriptComponentClassID, 0, kMemBaseObject, kCreateObjectDefault));
    for (FakeScriptComponent* component : {&attached, &detached})
    {
        component->beingDestroyed = true;
        log.Clear();
        DestroyObjectHighLevel(component, true);
        EXPECT_TRUE(log.Contains(twice));
        EXPECT_TRUE(IsAlive(component->GetInstanceID()));
        EXPECT_EQ(component->destroySteps, 0);
    }
    EXPECT_EQ(attached.GetGameObjectPtr(), &gameObject);
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
    DestroySingleObject(&detached);
}

TEST_F(DestroyObjectTest, BatchDeletionByInstanceIDs)
{
    Object* a = CreateManagerFromCode(kTimeManagerClassID);
    Object* b = CreateManagerFromCode(kTimeManagerClassID);
    const int ids[] = {a->GetInstanceID(), 123456, b->GetInstanceID(), a->GetInstanceID()};
    DeleteObjectsByInstanceIDs(ids, 4);
    EXPECT_FALSE(IsAlive(ids[0]));
    EXPECT_FALSE(IsAlive(ids[2]));
    DeleteObjectsByInstanceIDs(nullptr, 0);
}
