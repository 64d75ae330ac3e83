/*
 * Checks that cloning copies a game object with everything below it, points references within that
 * hierarchy at the copies and leaves references to outside objects alone. Cloning a component
 * copies its whole game object and returns the matching component; an object that belongs to no
 * game object is copied alone. Copied game objects go through GameObjectOf, which notes them for
 * TearDown, while assets are destroyed by the tests themselves. The last test covers the table
 * that maps source IDs to clone IDs.
 */
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/TempRemapTable.h"
#include "Runtime/Objects/Tests/SceneServicesTestSupport.h"
#include "Runtime/Objects/Transform.h"

class CloneObjectTest : public SceneServicesTest
{
protected:
    void TearDown() override
    {
        // The clones are kept as IDs and looked up again here, so one that is already gone is
        // skipped instead of being reached through a stale pointer.
        for (int id : m_Clones)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object, false);
        TestBehaviour::Log().clear();
        SceneServicesTest::TearDown();
    }

    // Takes a cloned game object or component and returns the game object it belongs to. It must
    // not be given null or another kind of object, such as a TestAsset: whatever is not a game
    // object is cast to Component unchecked.
    GameObject& GameObjectOf(Object* clone)
    {
        GameObject* gameObject = clone->IsDerivedFrom(kGameObjectClassID) ? static_cast<GameObject*>(clone)
                                                                           : static_cast<Component*>(clone)->GetGameObjectPtr();
        m_Clones.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    static GameObject& Child(GameObject& gameObject, int index)
    {
        return GetTransformOf(gameObject)->GetChild(index)->GetGameObject();
    }

    // Counts every live object of the process, including those that have nothing to do with the
    // test, so only the difference between two calls is meaningful.
    static size_t LiveObjectCount()
    {
        std::vector<Object*> objects;
        return static_cast<size_t>(Object::FindObjectsOfType(kObjectClassID, &objects, false));
    }

    std::vector<int> m_Clones;
};

TEST_F(CloneObjectTest, CloningAComponentCopiesItsWholeHierarchy)
{
    // root > (a > a1, b); the reference holder sits on a.
    GameObject& root = MakeGameObject("Root");
    GameObject& a = MakeGameObject("A", &root);
    GameObject& a1 = MakeGameObject("A1", &a);
    GameObject& b = MakeGameObject("B", &root);
    TestAsset& asset = *static_cast<TestAsset*>(Object::CreateByClassID(kTestAssetClassID, 0, kMemBaseObject,
                                                                       kCreateObjectDefault));
    ReferenceHolder& toSibling = *static_cast<ReferenceHolder*>(AddComponent(a, kReferenceHolderClassID, nullptr, nullptr));
    toSibling.target = b.GetInstanceID();
    toSibling.value = 2.5f;
    // This holder sits one level below the cloned game object, to show that references of deeper
    // objects are handled too.
    ReferenceHolder& toAsset = *static_cast<ReferenceHolder*>(AddComponent(a1, kReferenceHolderClassID, nullptr, nullptr));
    toAsset.target = asset.GetInstanceID();
    TransformOf(a).SetLocalPosition(Vector3f(1, 2, 3));
    // Taken after the set-up, so that the difference later on comes from the clone alone.
    const size_t before = LiveObjectCount();

    Object* clone = CloneSingle(toSibling);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetClassID(), kReferenceHolderClassID);
    GameObject& copy = GameObjectOf(clone);
    EXPECT_NE(&copy, &a);
    // Only the top copy gets the suffix; A1 further down keeps its name.
    EXPECT_STREQ(copy.GetName(), "A(Clone)");
    EXPECT_STREQ(a.GetName(), "A");
    // The copy has no parent although A sits under Root, and its local position is carried over as
    // it was.
    EXPECT_EQ(GetTransformOf(copy)->GetParent(), nullptr);
    EXPECT_EQ(GetTransformOf(copy)->GetLocalPosition(), Vector3f(1, 2, 3));
    // A and A1 with two components each.
    EXPECT_EQ(LiveObjectCount(), before + 6);

    ReferenceHolder& holderCopy = *static_cast<ReferenceHolder*>(clone);
    EXPECT_EQ(holderCopy.value, 2.5f);
    // B lies outside the copied hierarchy, so the reference stays.
    EXPECT_EQ(holderCopy.GetTarget(), &b);
    ASSERT_EQ(GetTransformOf(copy)->GetChildCount(), 1);
    GameObject& a1Copy = Child(copy, 0);
    EXPECT_STREQ(a1Copy.GetName(), "A1");
    EXPECT_EQ(GetTransformOf(a1Copy)->GetParent(), GetTransformOf(copy));
    EXPECT_EQ(static_cast<ReferenceHolder*>(a1Copy.QueryComponentExactClass(kReferenceHolderClassID))->GetTarget(),
              &asset);
    // The holder comes after the transform, at index 1. Its owner must be the copied game object
    // and not the source A1.
    EXPECT_EQ(a1Copy.GetComponentPtrAtIndex(1)->GetGameObjectPtr(), &a1Copy);
    DestroySingleObject(&asset);
}

TEST_F(CloneObjectTest, ReferencesInsideTheHierarchyPointAtTheCopies)
{
    GameObject& root = MakeGameObject("Root");
    GameObject& first = MakeGameObject("First", &root);
    GameObject& second = MakeGameObject("Second", &root);
    MakeGameObject("Grandchild", &second);
    ReferenceHolder& holder = *static_cast<ReferenceHolder*>(AddComponent(first, kReferenceHolderClassID, nullptr, nullptr));
    // Points from one child to the transform of a later sibling, so the ID of that transform's
    // clone must be known when this reference is rewritten.
    holder.target = GetTransformOf(second)->GetInstanceID();
    ReferenceHolder& self = *static_cast<ReferenceHolder*>(AddComponent(root, kReferenceHolderClassID, nullptr, nullptr));
    self.target = root.GetInstanceID();
    // Set to a non-zero value so that the check below can tell flags cleared on the copy from
    // flags copied over.
    root.SetHideFlags(1);

    GameObject& copy = GameObjectOf(CloneSingle(root));
    EXPECT_STREQ(copy.GetName(), "Root(Clone)");
    EXPECT_EQ(copy.GetHideFlags(), 0);
    EXPECT_EQ(root.GetHideFlags(), 1);
    ASSERT_EQ(GetTransformOf(copy)->GetChildCount(), 2);
    GameObject& firstCopy = Child(copy, 0);
    GameObject& secondCopy = Child(copy, 1);
    EXPECT_STREQ(firstCopy.GetName(), "First");
    EXPECT_STREQ(secondCopy.GetName(), "Second");
    EXPECT_STREQ(Child(secondCopy, 0).GetName(), "Grandchild");
    EXPECT_EQ(static_cast<ReferenceHolder*>(firstCopy.QueryComponentExactClass(kReferenceHolderClassID))->GetTarget(),
              GetTransformOf(secondCopy));
    EXPECT_EQ(static_cast<ReferenceHolder*>(copy.QueryComponentExactClass(kReferenceHolderClassID))->GetTarget(), &copy);
    // The source is untouched.
    EXPECT_EQ(holder.GetTarget(), GetTransformOf(second));
    EXPECT_EQ(GetTransformOf(root)->GetChildCount(), 2);
}

TEST_F(CloneObjectTest, ClonesAwakeTogetherAndActivate)
{
    GameObject& root = MakeGameObject("Root");
    GameObject& child = MakeGameObject("Child", &root);
    TestBehaviour& behaviour = *static_cast<TestBehaviour*>(AddComponent(child, kTestBehaviourClassID, nullptr, nullptr));
    behaviour.name = "source";
    child.Activate();
    root.Activate();
    // Without a registered source, the registration of the copy checked below would say little
    // about cloning.
    ASSERT_TRUE(behaviour.IsAddedToManager());

    GameObject& copy = GameObjectOf(CloneSingle(root));
    EXPECT_TRUE(copy.IsActiveInHierarchy());
    TestBehaviour* behaviourCopy = static_cast<TestBehaviour*>(Child(copy, 0).QueryComponentExactClass(kTestBehaviourClassID));
    ASSERT_NE(behaviourCopy, nullptr);
    // The test never activates the copy itself, so it is cloning that must have registered this
    // behaviour.
    EXPECT_TRUE(behaviourCopy->IsAddedToManager());
    EXPECT_TRUE(behaviourCopy->GetEnabled());
}

TEST_F(CloneObjectTest, InstantiatePlacesTheCloneInTheWorld)
{
    GameObject& parent = MakeGameObject("Parent");
    TransformOf(parent).SetLocalPosition(Vector3f(10, 0, 0));
    GameObject& source = MakeGameObject("Source", &parent);
    TransformOf(source).SetLocalPosition(Vector3f(1, 1, 1));
    // A turn by 90 degrees about the y axis: y and w hold the sine and cosine of half the angle,
    // 45 degrees, both about 0.7071.
    const Quaternionf quarterTurn(0.0f, 0.70710677f, 0.0f, 0.70710677f);

    GameObject& copy = GameObjectOf(InstantiateSingle(source, Vector3f(4, 5, 6), quarterTurn));
    EXPECT_STREQ(copy.GetName(), "Source(Clone)");
    EXPECT_EQ(GetTransformOf(copy)->GetParent(), nullptr);
    // The position given is where the copy ends up in the world. Neither the parent's offset of 10
    // nor the source's own (1, 1, 1) is added to it.
    EXPECT_TRUE(CompareApproximately(GetTransformOf(copy)->GetPosition(), Vector3f(4, 5, 6)));
    EXPECT_NEAR(GetTransformOf(copy)->GetRotation().y, 0.70710677f, 1e-6f);
    // The source has not moved: 10 from the parent plus its own 1 gives 11 in x.
    EXPECT_EQ(TransformOf(source).GetPosition(), Vector3f(11, 1, 1));
}

TEST_F(CloneObjectTest, AnObjectOutsideAnyGameObjectIsCopiedAlone)
{
    TestAsset& asset = *static_cast<TestAsset*>(Object::CreateByClassID(kTestAssetClassID, 0, kMemBaseObject,
                                                                       kCreateObjectDefault));
    asset.SetName("Rock");
    const size_t before = LiveObjectCount();
    Object* clone = CloneSingle(asset);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &asset);
    EXPECT_EQ(clone->GetClassID(), kTestAssetClassID);
    EXPECT_STREQ(clone->GetName(), "Rock(Clone)");
    // Exactly one object more, so no game object or transform was made to go with it.
    EXPECT_EQ(LiveObjectCount(), before + 1);

    // Instantiating it has no transform to place.
    Object* placed = InstantiateSingle(asset, Vector3f(1, 2, 3), Quaternionf());
    ASSERT_NE(placed, nullptr);
    EXPECT_STREQ(placed->GetName(), "Rock(Clone)");
    DestroySingleObject(placed);
    DestroySingleObject(clone);
    DestroySingleObject(&asset);
}

TEST(TempRemapTable, SortedLookupKeepsTheFirstClone)
{
    TempRemapTable table;
    table.Add(-20, -100);
    table.Add(30, -102);
    table.Add(-40, -104);
    // A second entry for source 30. After Sort the one added first remains, so 30 maps to -102 and
    // four entries become three.
    table.Add(30, -106);
    table.Sort();
    ASSERT_EQ(table.GetSize(), 3u);
    EXPECT_EQ(table.Find(-40), -104);
    EXPECT_EQ(table.Find(30), -102);
    // 0 is the answer for an ID that is not in the table.
    EXPECT_EQ(table.Find(12), 0);
    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.GenerateInstanceID(-20, 0), -100);
    // An ID the table does not know comes back unchanged where Find would give 0. This is how a
    // reference to an object that was not cloned keeps its target.
    EXPECT_EQ(functor.GenerateInstanceID(8, 0), 8);
}
