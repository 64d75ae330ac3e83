/*
 * Tests a game object's component list, activation, message mask, repair of inconsistent data and
 * serialized form. The fixture replaces the transform hierarchy hooks with a fake that keeps
 * parent links in maps, so parenting can be set up without real transform code. Receivers and
 * behaviours write to static logs, which the tests clear and then compare to check both what was
 * called and in which order. Objects made through the fixture are destroyed in its teardown, so a
 * test that detaches a component or tampers with a list has to leave something that can still be
 * destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Tests/ObjectModelTestEnvironment.h"
#include "Runtime/Objects/TransformHierarchyHooks.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace gameobjecttests_detail
{
}
using namespace gameobjecttests_detail;

namespace gameobjecttests_detail
{
// A stand-in hierarchy between transform components, installed through the hooks.
struct FakeHierarchy
{
    // The hooks are static functions without a context argument, so they find the running test's
    // maps through this pointer. It must be set while the hooks are installed, because they
    // dereference it unchecked.
    static FakeHierarchy* current;
    std::map<Component*, Component*> father;
    std::map<Component*, std::vector<Component*>> children;
    std::vector<std::string> transfers;

    // Records the link in both directions and tells neither game object, so their cached active
    // state stays as it was. The child must not have a father yet: its entry in a former parent's
    // child list would remain.
    void Parent(GameObject& child, GameObject& parent)
    {
        Component* childTransform = child.QueryTransform();
        Component* parentTransform = parent.QueryTransform();
        father[childTransform] = parentTransform;
        children[parentTransform].push_back(childTransform);
    }

    // Looking up an unknown transform inserts a null father, so a root object yields null here.
    static GameObject* Father(Component& transform)
    {
        Component* found = current->father[&transform];
        return found ? found->GetGameObjectPtr() : nullptr;
    }
    // A transform without children gets an empty list on first lookup and therefore reports 0.
    static int ChildCount(Component& transform) { return static_cast<int>(current->children[&transform].size()); }
    // The index is not checked; callers have to stay within 0 to ChildCount - 1.
    static GameObject* Child(Component& transform, int index)
    {
        return current->children[&transform][index]->GetGameObjectPtr();
    }
    // Moves nothing and only notes the request by class ID, for example "4->224 copy", so a test
    // can see which transform was merged into which.
    static void Transfer(Component& from, Component& to, bool copy)
    {
        current->transfers.push_back(std::to_string(from.GetClassIDVirtual()) + "->" +
                                     std::to_string(to.GetClassIDVirtual()) + (copy ? " copy" : ""));
    }
};
FakeHierarchy* FakeHierarchy::current = nullptr;

// Keeps the fake hierarchy, the hooks to restore and the objects to destroy for one test.
class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartObjectModelForTests();
        // The installed hooks have to be saved before they are replaced, or teardown would have
        // nothing to put back.
        m_SavedHooks = GetTransformHierarchyHooks();
        FakeHierarchy::current = &m_Hierarchy;
        TransformHierarchyHooks hooks;
        hooks.getFatherGameObject = FakeHierarchy::Father;
        hooks.getChildCount = FakeHierarchy::ChildCount;
        hooks.getChildGameObject = FakeHierarchy::Child;
        hooks.transferTransformHierarchy = FakeHierarchy::Transfer;
        SetTransformHierarchyHooks(hooks);
        // The logs are static and still hold entries from earlier tests.
        TestReceiver::Log().clear();
        TestBehaviour::Log().clear();
    }

    void TearDown() override
    {
        // Objects are destroyed while the fake hooks and their maps are still in place, since
        // destruction may ask for fathers and children. The pointer is reset last, once no
        // installed hook uses it.
        for (GameObject* gameObject : m_Created)
            DestroyTestGameObject(*gameObject);
        SetTransformHierarchyHooks(m_SavedHooks);
        FakeHierarchy::current = nullptr;
    }

    // Registers the object for teardown, so a test must not destroy it itself. Without a transform
    // the component list starts empty, which the repair and read tests rely on.
    GameObject& Make(const char* name, bool withTransform = true)
    {
        GameObject& gameObject = NewTestGameObject(name);
        m_Created.push_back(&gameObject);
        if (withTransform)
            AddTestComponent(gameObject, kTransformClassID);
        return gameObject;
    }

    // The name becomes the prefix of the behaviour's log entries, as in "c.Deactivate", which
    // tells parent and child apart.
    TestBehaviour& AddBehaviour(GameObject& gameObject, const char* name)
    {
        auto& behaviour = static_cast<TestBehaviour&>(AddTestComponent(gameObject, kTestBehaviourClassID));
        behaviour.name = name;
        return behaviour;
    }

    FakeHierarchy m_Hierarchy;
    TransformHierarchyHooks m_SavedHooks;
    std::vector<GameObject*> m_Created;
};

// The list is circular and its head is a sentinel without an owner to compare. The walk starts
// behind the head and ends on returning to it, so an empty list runs no iteration.
bool InList(const GameObject& gameObject, ActiveGameObjectListKind kind)
{
    const ActiveGameObjectNode& head = GetActiveGameObjectList(kind);
    for (const ActiveGameObjectNode* node = head.next; node != &head; node = node->next)
        if (node->owner == &gameObject)
            return true;
    return false;
}

}

TEST_F(GameObjectTest, ComponentListKeepsOrderLinksAndAnnouncesAdditions)
{
    GameObject& gameObject = Make("list");
    auto& receiver = static_cast<TestReceiver&>(AddTestComponent(gameObject, kTestReceiverClassID));
    Component& renderer = AddTestComponent(gameObject, kMeshRendererClassID);

    ASSERT_EQ(gameObject.GetComponentCount(), 3);
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(0), kTransformClassID);
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(2), &renderer);
    EXPECT_EQ(&renderer.GetGameObject(), &gameObject);
    EXPECT_EQ(gameObject.GetComponentIndex(&receiver), 1);
    // The receiver hears of its own addition and of the renderer's.
    EXPECT_EQ(TestReceiver::Log(), (std::vector<std::string>{"10:OnDidAddComponent", "10:OnDidAddComponent"}));

    // The added component is a MeshRenderer, so asking for exactly Renderer finds nothing while
    // the derived query accepts it.
    EXPECT_EQ(gameObject.QueryComponentExactClass(kRendererClassID), nullptr);
    EXPECT_EQ(gameObject.QueryComponentDerivedFrom(kRendererClassID), &renderer);
    EXPECT_EQ(gameObject.CountDerivedComponents(kComponentClassID), 3);
    // A component has no name of its own while attached: reading and writing both go to the game
    // object.
    EXPECT_STREQ(renderer.GetName(), "list");
    renderer.SetName("renamed");
    EXPECT_STREQ(gameObject.GetName(), "renamed");

    // Removal unlinks the receiver but leaves it alive, and its name falls back to the class name.
    // Teardown no longer reaches it through the game object, so the test destroys it below.
    gameObject.RemoveComponentAtIndex(1);
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
    EXPECT_EQ(receiver.GetGameObjectPtr(), nullptr);
    EXPECT_STREQ(receiver.GetName(), "TestReceiver");
    DestroySingleObject(&receiver);
}

TEST_F(GameObjectTest, MessageMaskIsTheUnionAndIsPushedOnChange)
{
    GameObject& gameObject = Make("mask", false);
    auto& a = static_cast<TestReceiver&>(AddTestComponent(gameObject, kTestReceiverClassID));
    auto& b = static_cast<TestReceiver&>(AddTestComponent(gameObject, kTestReceiverClassID));
    a.messageMaskToReport = 1;
    b.messageMaskToReport = 4;
    // Combines the reported masks, 1 | 4 = 5, and hands the result back to each receiver,
    // including the bits that only the other one asked for.
    gameObject.UpdateMessageMask();
    EXPECT_EQ(gameObject.GetSupportedMessages(), 5u);
    EXPECT_EQ(a.lastMaskSet, 5u);
    EXPECT_EQ(b.lastMaskSet, 5u);

    // Once destruction has been announced, the update yields 0 even though both receivers still
    // report their masks.
    gameObject.WillDestroyGameObject();
    gameObject.UpdateMessageMask();
    EXPECT_EQ(gameObject.GetSupportedMessages(), 0u);
}

TEST_F(GameObjectTest, LayerOutOfRangeIsRefused)
{
    GameObject& gameObject = Make("layer");
    AddTestComponent(gameObject, kTestReceiverClassID);
    // Adding the receiver has already logged OnDidAddComponent, which would hide whether SetLayer
    // sent something.
    TestReceiver::Log().clear();
    LogMessageCapture log;
    // 32 is the first value past the range. The old layer 0 stays, and no message goes out for the
    // refused change.
    gameObject.SetLayer(32);
    EXPECT_TRUE(log.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    EXPECT_EQ(gameObject.GetLayer(), 0u);
    EXPECT_TRUE(TestReceiver::Log().empty());

    // The upper bound itself is accepted, and the change is announced to the components.
    gameObject.SetLayer(31);
    EXPECT_EQ(gameObject.GetLayer(), 31u);
    EXPECT_EQ(TestReceiver::Log(), std::vector<std::string>{"10:OnLayersChanged"});
}

TEST_F(GameObjectTest, ActivationAwakesTheWholeHierarchyAfterTheWalk)
{
    GameObject& parent = Make("parent");
    GameObject& child = Make("child");
    m_Hierarchy.Parent(child, parent);
    AddBehaviour(parent, "p");
    AddBehaviour(child, "c");
    TestBehaviour::Log().clear();

    // Sets only the child's own flag. Being active in the hierarchy also needs an active father,
    // so nothing awakes yet.
    child.SetActive(true);
    EXPECT_TRUE(child.IsActive());
    EXPECT_FALSE(child.IsActiveInHierarchy()); // the father is inactive
    EXPECT_TRUE(TestBehaviour::Log().empty());

    parent.SetActive(true);
    // Children are walked first; nothing awakes before the walk is over.
    EXPECT_EQ(TestBehaviour::Log(), (std::vector<std::string>{"c.Awake8", "p.Awake8"}));
    EXPECT_TRUE(child.IsActiveInHierarchy());
    EXPECT_TRUE(InList(child, kUntaggedGameObjects));

    TestBehaviour::Log().clear();
    // The child leaves the active list with its father but keeps its own flag, so the two states
    // differ again.
    parent.SetActive(false);
    EXPECT_EQ(TestBehaviour::Log(), (std::vector<std::string>{"c.Deactivate", "p.Deactivate"}));
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActive());
    EXPECT_FALSE(InList(child, kUntaggedGameObjects));

    // Already inactive in the hierarchy: only the own flag changes.
    TestBehaviour::Log().clear();
    child.SetActive(false);
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(TestBehaviour::Log().empty());
}

TEST_F(GameObjectTest, RefreshAfterReparentingAppliesTheNewActiveState)
{
    GameObject& inactiveParent = Make("inactive parent");
    GameObject& child = Make("child");
    TestBehaviour& behaviour = AddBehaviour(child, "c");
    // The child has no father at this point, so its own flag alone is enough to activate it.
    child.SetActive(true);
    ASSERT_TRUE(behaviour.IsAddedToManager());

    m_Hierarchy.Parent(child, inactiveParent);
    EXPECT_TRUE(child.IsActiveInHierarchy()); // cached until refreshed
    // Compares the cached state with the new father's. The child's own flag stays true, which is
    // why activating the father later brings the behaviour back without another call on the child.
    child.RefreshActivation();
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_FALSE(behaviour.IsAddedToManager());

    inactiveParent.SetActive(true);
    EXPECT_TRUE(behaviour.IsAddedToManager());
}

TEST_F(GameObjectTest, ReactivationDuringADeactivationWalkIsRefused)
{
    GameObject& gameObject = Make("reentrant");
    TestBehaviour& behaviour = AddBehaviour(gameObject, "b");
    gameObject.SetActive(true);
    ASSERT_TRUE(behaviour.IsAddedToManager());

    // Static because a member function of a local struct cannot use the automatic variables of the
    // enclosing function.
    static GameObject* target;
    target = &gameObject;
    TestReceiver::onMessage = nullptr;
    // A component whose Deactivate switches its own game object back on.
    struct Reactivator : StandInComponent
    {
        explicit Reactivator(MemoryLabel label) : StandInComponent(label, kMeshFilterClassID) {}
        void Deactivate(DeactivateOperation) override { target->SetActive(true); }
    };
    // Built by hand instead of through the test helper, so it needs its instance ID before it is
    // added to the game object.
    auto* reactivator = NewObjectOfClass<Reactivator>(kMemBaseObject);
    Object::AllocateInstanceID(reactivator);
    gameObject.AddComponentInternal(reactivator);

    LogMessageCapture log;
    TestBehaviour::Log().clear();
    // The walk calls Reactivator::Deactivate, which calls SetActive(true) on the same object. That
    // nested call is refused with a message, and the outer deactivation finishes: the behaviour is
    // deactivated once and stays out of its manager.
    gameObject.SetActive(false);
    EXPECT_TRUE(log.Contains("GameObject is already being activated or deactivated."));
    EXPECT_EQ(TestBehaviour::Log(), std::vector<std::string>{"b.Deactivate"});
    EXPECT_FALSE(behaviour.IsAddedToManager());
    // The component leaves the list before it is destroyed, so the game object does not keep an
    // entry for a dead object.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(reactivator));
    DestroySingleObject(reactivator);
}

TEST_F(GameObjectTest, ActiveListsFollowTagAndActivation)
{
    GameObject& gameObject = Make("tagged");
    EXPECT_FALSE(InList(gameObject, kUntaggedGameObjects));
    gameObject.SetActive(true);
    EXPECT_TRUE(InList(gameObject, kUntaggedGameObjects));
    // Changing the tag of an active object moves it from one list to the other at once, without a
    // deactivation in between.
    gameObject.SetTag(5);
    EXPECT_TRUE(InList(gameObject, kTaggedGameObjects));
    EXPECT_FALSE(InList(gameObject, kUntaggedGameObjects));
    gameObject.SetActive(false);
    EXPECT_FALSE(InList(gameObject, kTaggedGameObjects));
}

TEST_F(GameObjectTest, ConsistencyCheckDropsMissingAndForeignComponentsAndFixesLinks)
{
    GameObject& gameObject = Make("repair");
    GameObject& other = Make("other");
    Component& foreign = AddTestComponent(other, kMeshFilterClassID);
    Component& orphan = AddTestComponent(gameObject, kTestReceiverClassID);
    // The entry stays in the list and only the link back is broken, so the check can repair this
    // one instead of dropping it.
    orphan.SetGameObjectInternal(nullptr);

    GameObject::ComponentContainer& list = gameObject.GetComponentContainerInternal();
    ComponentPair missing;
    missing.classID = kMeshRendererClassID;
    missing.component.SetInstanceID(-999998); // neither live nor loadable
    list.push_back(missing);
    ComponentPair stolen;
    stolen.classID = kMeshFilterClassID;
    // The component is alive and of the right class, but it belongs to the other game object.
    stolen.component.SetObject(&foreign);
    list.push_back(stolen);
    ComponentPair twice; // must not be destroyed twice with the game object
    twice.classID = kTestReceiverClassID;
    twice.component.SetInstanceID(orphan.GetInstanceID());
    list.push_back(twice);

    LogMessageCapture log;
    gameObject.CheckConsistency();
    EXPECT_TRUE(log.Contains("Component MeshRenderer could not be loaded when loading game object. Cleaning up!"));
    EXPECT_TRUE(log.Contains("Component (TestReceiver) has a broken GameObject reference. Fixing!"));
    EXPECT_TRUE(log.Contains("Failed to load component (MeshFilter)! Removing it!"));
    EXPECT_TRUE(log.Contains("Failed to load component (TestReceiver)! Removing it!"));
    // Five entries went in: the transform, the orphan, and the missing, stolen and repeated ones.
    // The last three are dropped.
    ASSERT_EQ(gameObject.GetComponentCount(), 2);
    EXPECT_EQ(orphan.GetGameObjectPtr(), &gameObject);
    EXPECT_EQ(foreign.GetHideFlags(), 13);
    // Dropping the stolen entry must not detach the component from its real owner, where it still
    // sits behind the transform.
    EXPECT_EQ(other.GetComponentIndex(&foreign), 1);
}

TEST_F(GameObjectTest, StoredEntryNamingAnotherClassIsDropped)
{
    // A corrupt file lists a MeshFilter under the Transform's class ID; callers
    // cast by the entry's class, so the entry must not yield the component.
    GameObject& gameObject = Make("mislabelled", false);
    Component& filter = AddTestComponent(gameObject, kMeshFilterClassID);
    // Refers into the container itself, so it must not be used after the list changes, as it does
    // in the consistency check below.
    ComponentPair& entry = gameObject.GetComponentContainerInternal()[0];
    entry.classID = kTransformClassID;
    entry.component.SetInstanceID(filter.GetInstanceID());
    // The entry claims to be a Transform but its ID leads to a MeshFilter, so the query returns
    // null rather than an object of the wrong type.
    EXPECT_EQ(gameObject.QueryTransform(), nullptr);

    LogMessageCapture log;
    // Drops the mislabelled entry and then adds the transform that is now missing, which leaves
    // one component.
    gameObject.CheckConsistency();
    EXPECT_TRUE(log.Contains("Component Transform could not be loaded when loading game object. Cleaning up!"));
    ASSERT_EQ(gameObject.GetComponentCount(), 1);
    EXPECT_EQ(gameObject.QueryTransform()->GetClassID(), kTransformClassID);
    // The component's own check puts it back under its real class.
    filter.CheckConsistency();
    EXPECT_EQ(gameObject.QueryComponentExactClass(kMeshFilterClassID), &filter);
}

TEST_F(GameObjectTest, ComponentConsistencyCheckRelinksItself)
{
    GameObject& gameObject = Make("relink");
    Component& component = AddTestComponent(gameObject, kMeshFilterClassID);
    // Popping the container directly skips the normal removal, so the component still points at
    // the game object. This one-sided link is what its own check repairs, by adding it again at
    // index 1.
    gameObject.GetComponentContainerInternal().pop_back(); // the game object forgot it
    LogMessageCapture log;
    component.CheckConsistency();
    EXPECT_TRUE(log.Contains("CheckConsistency: GameObject does not reference component MeshFilter. Fixing."));
    EXPECT_EQ(gameObject.GetComponentIndex(&component), 1);
}

TEST_F(GameObjectTest, LocalBoundsComeFromTheInstalledProvider)
{
    GameObject& gameObject = Make("bounds");
    // The non-zero start values show that a failed call resets both outputs to zero instead of
    // leaving them alone.
    Vector3f center(5, 5, 5);
    Vector3f extents(5, 5, 5);
    EXPECT_FALSE(gameObject.CalculateLocalAABB(center, extents));
    EXPECT_EQ(center, Vector3f(0, 0, 0));
    EXPECT_EQ(extents, Vector3f(0, 0, 0));

    SetLocalAABBProvider([](const GameObject&, Vector3f& c, Vector3f& e) {
        c = Vector3f(1, 2, 3);
        e = Vector3f(0.5f, 0.5f, 0.5f);
        return true;
    });
    EXPECT_TRUE(gameObject.CalculateLocalAABB(center, extents));
    EXPECT_EQ(center, Vector3f(1, 2, 3));
    // The provider is global and would otherwise answer for game objects in later tests.
    SetLocalAABBProvider(nullptr);
}

TEST_F(GameObjectTest, ConsistencyCheckAddsAMissingTransformAsFirstEntry)
{
    GameObject& gameObject = Make("no transform", false);
    Component& first = AddTestComponent(gameObject, kTestReceiverClassID);
    Component& second = AddTestComponent(gameObject, kMeshFilterClassID);
    LogMessageCapture log;
    gameObject.CheckConsistency();
    EXPECT_TRUE(log.Contains("Transform component could not be found on game object. Adding one!"));
    ASSERT_EQ(gameObject.GetComponentCount(), 3);
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(0), kTransformClassID);
    // The order is what swapping the new last entry with the first one gives: receiver, filter,
    // transform becomes transform, filter, receiver. The other components do not keep their
    // relative order.
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(1), &second);
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(2), &first);
}

TEST_F(GameObjectTest, DuplicateTransformsMergeIntoTheRectTransform)
{
    GameObject& gameObject = Make("two transforms");
    AddTestComponent(gameObject, kTestReceiverClassID);
    Component& rect = AddTestComponent(gameObject, kRectTransformClassID);
    // The RectTransform is kept although the plain transform came first. It takes index 0, and the
    // other's hierarchy is handed over with copying, as the two classes differ.
    gameObject.EnsureUniqueTransform(false, false);
    ASSERT_EQ(gameObject.GetComponentCount(), 2);
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(0), &rect);
    EXPECT_EQ(m_Hierarchy.transfers, std::vector<std::string>{"4->224 copy"});

    // A second plain transform of the kept class merges without copying.
    m_Hierarchy.transfers.clear();
    AddTestComponent(gameObject, kRectTransformClassID);
    gameObject.EnsureUniqueTransform(false, false);
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
    EXPECT_EQ(m_Hierarchy.transfers, std::vector<std::string>{"224->224"});
}

TEST_F(GameObjectTest, PersistentGameObjectsKeepDuplicateTransformsUnlessAsked)
{
    GameObject& gameObject = Make("persistent");
    AddTestComponent(gameObject, kTransformClassID);
    gameObject.SetIsPersistent(true);
    gameObject.EnsureUniqueTransform(false, false);
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
    // The second argument makes the merge apply to a persistent object too; with false, the call
    // above left both transforms in place.
    gameObject.EnsureUniqueTransform(false, true);
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
    gameObject.SetIsPersistent(false);
}

// ---- serialized form ----

namespace gameobjecttests_detail
{
// Returns the object's binary form for the given flags. The writer has to be completed before the
// bytes are returned, or output it still holds could be absent from them.
std::vector<uint8_t> Write(Object& object, uint32_t flags)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().Init(sink);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Reads over an existing object. The flags must be the ones the bytes were written with, because
// the clone flag changes which fields are in the stream. The reader is limited to the size of the
// vector.
void Read(Object& object, const std::vector<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
    transfer.GetCachedReader().End();
}
}

TEST_F(GameObjectTest, BinaryFormRoundTripsWithTaggedReferences)
{
    GameObject& original = Make("Saved");
    Component& receiver = AddTestComponent(original, kTestReceiverClassID);
    original.SetLayer(9);
    original.SetTag(3);
    original.SetActiveFlagInternal(true);
    // Comes to 47 bytes: 4 + 24 + 4 + 4 + 8 + 2 + 1. "Saved" has 5 characters and takes 8 bytes
    // with its padding.
    std::vector<uint8_t> bytes = Write(original, 0);
    // count, 2 x (class, file ID, path ID), layer, name "Saved" padded, tag, active
    EXPECT_EQ(bytes.size(), 4u + 2 * 12 + 4 + 4 + 8 + 2 + 1);

    GameObject& copy = Make("copy", false);
    Read(copy, bytes, 0);
    EXPECT_STREQ(copy.GetName(), "Saved");
    EXPECT_EQ(copy.GetLayer(), 9u);
    EXPECT_EQ(copy.GetTag(), 3);
    EXPECT_TRUE(copy.IsActive());
    ASSERT_EQ(copy.GetComponentCount(), 2);
    // The reference read from the stream is tagged, and the lookup below still resolves it to the
    // original's live receiver.
    EXPECT_TRUE(copy.GetComponentContainerInternal()[1].component.IsTagged());
    EXPECT_EQ(copy.GetComponentPtrAtIndex(1), &receiver);
    EXPECT_EQ(copy.GetComponentClassIDAtIndex(1), kTestReceiverClassID);
    copy.GetComponentContainerInternal().clear(); // the components belong to the original

    // Components round-trip their game-object link the same way.
    std::vector<uint8_t> componentBytes = Write(receiver, 0);
    EXPECT_EQ(componentBytes.size(), 8u);
    // Breaks the link first, so that only the read can have restored it.
    receiver.SetGameObjectInternal(nullptr);
    Read(receiver, componentBytes, 0);
    EXPECT_EQ(receiver.GetGameObjectPtr(), &original);
}

TEST_F(GameObjectTest, CloneTransferLeavesTheComponentLinksOut)
{
    GameObject& original = Make("Clone");
    Component& receiver = AddTestComponent(original, kTestReceiverClassID);
    std::vector<uint8_t> bytes = Write(original, kCloneTransferFlag);
    // 19 bytes: layer, name length, padded name, tag and active flag. Even the component count is
    // left out, not written as zero.
    EXPECT_EQ(bytes.size(), 4u + 4 + 8 + 2 + 1);
    // The link to the game object is the only field this component stores, so without it nothing
    // remains to write.
    EXPECT_TRUE(Write(receiver, kCloneTransferFlag).empty());

    GameObject& copy = Make("copy", false);
    Read(copy, bytes, kCloneTransferFlag);
    EXPECT_STREQ(copy.GetName(), "Clone");
    EXPECT_EQ(copy.GetComponentCount(), 0);
}

TEST_F(GameObjectTest, CorruptComponentCountReadsAsEmptyList)
{
    GameObject& original = Make("Bundle");
    std::vector<uint8_t> bytes = Write(original, 0);
    // A hostile count that the remaining bytes cannot hold.
    int32_t hostile = 0x7FFFFFF0;
    // The component count is the first field in the stream, so overwriting the first four bytes
    // replaces it and leaves the remaining fields intact.
    std::memcpy(bytes.data(), &hostile, sizeof(hostile));

    GameObject& copy = Make("copy", false);
    LogMessageCapture log;
    Read(copy, bytes, 0);
    EXPECT_EQ(copy.GetComponentCount(), 0);
    EXPECT_FALSE(log.Messages().empty());
}

TEST_F(GameObjectTest, RemapRewritesComponentReferencesTagged)
{
    // Records the flags of each reference it is given and shifts the ID by 100000. An ID of 0
    // stays 0, so an empty reference does not turn into a real one.
    struct Shift : GenerateIDFunctor
    {
        std::vector<int32_t> flagsSeen;
        int32_t GenerateInstanceID(int32_t id, int32_t flags) override
        {
            flagsSeen.push_back(flags);
            return id == 0 ? 0 : id - 100000;
        }
    } functor;
    GameObject& gameObject = Make("remap");
    int transformID = gameObject.GetComponentPtrAtIndex(0)->GetInstanceID();
    RemapPPtrTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    gameObject.TransferRemapPPtrs(transfer);
    // One entry means the functor was called once, for the single transform. The value is the same
    // one the type tree test expects on m_Component.
    EXPECT_EQ(functor.flagsSeen, std::vector<int32_t>{0x10041});
    const ComponentPair& pair = gameObject.GetComponentContainerInternal()[0];
    EXPECT_TRUE(pair.component.IsTagged());
    EXPECT_EQ(pair.component.GetInstanceID(), transformID - 100000);
    // The shifted ID names no component of this object. Restoring it lets teardown find and
    // destroy the transform.
    gameObject.GetComponentContainerInternal()[0].component.SetInstanceID(transformID);
}

TEST_F(GameObjectTest, BehaviourStoresItsEnabledByteAligned)
{
    GameObject& gameObject = Make("behaviour");
    TestBehaviour& behaviour = AddBehaviour(gameObject, "b");
    // Disabled before the game object is activated, so the behaviour has not joined its manager
    // when the bytes are written.
    behaviour.SetEnabled(false);
    gameObject.SetActive(true);
    std::vector<uint8_t> bytes = Write(behaviour, 0);
    // m_GameObject (file ID, path ID), m_Enabled, padding to 4
    ASSERT_EQ(bytes.size(), 12u);
    // The enabled byte directly follows the 8 bytes of the game object link.
    EXPECT_EQ(bytes[8], 0);

    // Any non-zero stored byte counts as enabled: enabling it again changes nothing.
    bytes[8] = 2;
    // Reading changes the flag but does not add the behaviour to its manager; that is left to
    // AwakeFromLoad below.
    Read(behaviour, bytes, 0);
    EXPECT_TRUE(behaviour.GetEnabled());
    // Has no effect because the stored 2 was read as plain true. Had it been kept as a raw 2, a
    // comparison with true could see a change and add the behaviour here.
    behaviour.SetEnabled(true);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    behaviour.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(behaviour.IsAddedToManager());

    TypeTree tree;
    GenerateTypeTree(behaviour, tree, 0, sizeof(TestBehaviour));
    EXPECT_EQ(tree.m_Type, "Behaviour");
    ASSERT_EQ(tree.m_Children.size(), 2u);
    EXPECT_EQ(tree.m_Children[0]->m_Name, "m_GameObject");
    EXPECT_EQ(tree.m_Children[1]->m_Name, "m_Enabled");
    EXPECT_EQ(tree.m_Children[1]->m_Type, "UInt8");
    // The mask picks out the expected bits, so further bits in the flag do not fail the test.
    EXPECT_EQ(tree.m_Children[1]->m_MetaFlag & 0x101, 0x101);
}

TEST_F(GameObjectTest, TypeTreeDescribesTheStoredFields)
{
    GameObject& gameObject = Make("tree");
    TypeTree tree;
    GenerateTypeTree(gameObject, tree, 0, sizeof(GameObject));
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "GameObject");
    EXPECT_EQ(tree.m_Version, 4);
    ASSERT_EQ(tree.m_Children.size(), 5u);
    // The names are in stored order, the same order in which the binary form lays out its fields.
    const char* names[] = {"m_Component", "m_Layer", "m_Name", "m_Tag", "m_IsActive"};
    const char* types[] = {"vector", "unsigned int", "string", "UInt16", "bool"};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(tree.m_Children[i]->m_Name, names[i]);
        EXPECT_EQ(tree.m_Children[i]->m_Type, types[i]);
    }
    EXPECT_EQ(tree.m_Children[0]->m_MetaFlag & 0x10041, 0x10041);
    // The path goes through the vector's array to one element, a pair whose second half is the
    // component reference; the first half is the class ID.
    const TypeTree* second = FindTypeTreeByPath(tree, "m_Component.Array.data.second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_Type, "PPtr<Component>");
}
