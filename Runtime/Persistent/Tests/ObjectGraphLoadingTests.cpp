// Scenes of game objects, transforms and components whose stored links
// contradict each other: each loads with the contradiction repaired and
// logged, then reads its world values and is destroyed in several orders
// without ever following a link to an object that is gone (the sanitizer
// build reports any such read).

#include <algorithm>
#include <functional>
#include <map>

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/Tests/PersistentTestEnvironment.h"
#include "tools/Writers/SerializedFiles/StoredSceneWriter.h"

namespace objectgraphloadingtests_detail
{
// Both ways of loading must end in the same repaired scene, so each graph case runs through both.
enum LoadPath
{
    // Each object resolved in file order on the main thread, read and awoken at once.
    kResolveInFileOrder,
    // Read as a level file with its own instance-ID range, then entered into the
    // object table and awoken as one queue.
    kLevelQueue,
};

SerializedObjectEntry GameObjectEntry(int32_t localID, const std::vector<StoredComponentEntry>& components)
{
    return SerializedObjectEntry{localID, kGameObjectClassID, kGameObjectClassID, 0,
                           StoredGameObjectData(components, "go" + std::to_string(localID))};
}

// A father of 0 means none. The child list and the father are stored separately, as in a real
// file, which is what lets a case make them contradict each other.
SerializedObjectEntry TransformEntry(int32_t localID, int32_t gameObject, const std::vector<int32_t>& children,
                               int32_t father, float x = 0.0f)
{
    return SerializedObjectEntry{localID, kTransformClassID, kTransformClassID, 0,
                           StoredTransformData(gameObject, children, father, x)};
}

SerializedObjectEntry ComponentEntry(int32_t localID, int32_t gameObject)
{
    return SerializedObjectEntry{localID, kComponentClassID, kComponentClassID, 0, StoredComponentData(gameObject)};
}

StoredComponentEntry TransformRef(int32_t localID)
{
    return StoredComponentEntry{kTransformClassID, localID};
}

// Writes a scene to a file, loads it by either path and remembers which instance ID each stored
// local ID received. Checks and destruction can then name objects by the local IDs used in the
// scene's description, even after the objects are gone.
class ObjectGraphLoadingTest : public PersistentManagerTest
{
public:
    // Without awake, the level queue's objects are only entered into the object table.
    void Load(const std::vector<SerializedObjectEntry>& objects, LoadPath path, bool awake = true)
    {
        SerializedFileDescription d;
        d.objects = objects;
        // The object table is searched by halving.
        std::sort(d.objects.begin(), d.objects.end(),
                  [](const SerializedObjectEntry& a, const SerializedObjectEntry& b) { return a.localID < b.localID; });
        // Each load gets a file name of its own, scene0.level, scene1.level and so on, so a scene
        // is not mistaken for one loaded earlier in the same test.
        m_Path = WriteFile("scene" + std::to_string(m_FileCount++) + ".level", d);
        PersistentManager& pm = *GetPersistentManager();
        m_IDs.clear();
        if (path == kResolveInFileOrder)
        {
            for (const SerializedObjectEntry& entry : d.objects)
            {
                int32_t id = pm.InstanceIDForPathAndLocalID(m_Path, static_cast<int32_t>(entry.localID));
                m_IDs[static_cast<int32_t>(entry.localID)] = id;
                ResolveInstanceID(id);
            }
            return;
        }
        std::vector<int32_t> ids;
        ASSERT_FALSE(pm.LoadFileThreaded(m_Path, nullptr, ids, -1, true, nullptr));
        // The loop below indexes d.objects by the position in ids, so the counts must agree. A
        // failed ASSERT leaves only Load; the calling test goes on.
        ASSERT_EQ(ids.size(), objects.size());
        // The IDs come back in the order of the file's table, so they are paired with the sorted
        // d.objects. The list passed in may be ordered otherwise: one case gives local ID 5 before
        // 4.
        for (size_t i = 0; i < ids.size(); ++i)
            m_IDs[static_cast<int32_t>(d.objects[i].localID)] = ids[i];
        AwakeFromLoadQueue queue;
        pm.ExtractThreadLoadedObjects(queue);
        // At finds objects through this table, so they are entered even when the test wants to run
        // the repairs and awakes itself.
        queue.RegisterInObjectTable();
        if (awake)
            pm.AwakeQueuedObjects(queue);
    }

    // Null once the object is destroyed. A local ID that the latest Load did not record makes
    // map::at throw.
    Object* At(int32_t localID) const { return Object::IDToPointer(m_IDs.at(localID)); }
    // This and TransformAt cast unchecked and dereference the result, so the local ID must belong
    // to a live object of that class.
    GameObject& GameObjectAt(int32_t localID) const { return *static_cast<GameObject*>(At(localID)); }
    Transform& TransformAt(int32_t localID) const { return *static_cast<Transform*>(At(localID)); }

    // Every live transform's world values: each walks its father chain.
    static void ReadWorldValues()
    {
        // The transforms are collected first and read afterwards, so the getters do not run in the
        // middle of the walk over the table.
        std::vector<Transform*> transforms;
        GetObjectTable().ForEach([&](int, Object* object) {
            if (object->IsDerivedFrom(kTransformClassID))
                transforms.push_back(static_cast<Transform*>(object));
        });
        for (Transform* transform : transforms)
        {
            // The results are dropped on purpose: the reads are the test, since each one follows
            // father links that must not lead to a destroyed object.
            transform->GetPosition();
            transform->GetRotation();
            transform->GetLocalToWorldMatrix();
        }
    }

    // Destroys the game objects in the given order of local IDs (those still
    // alive), reading the world values after each, then every other object.
    void DestroyInOrder(const std::vector<int32_t>& order)
    {
        for (int32_t localID : order)
        {
            // Looked up at its turn, because destroying one object can take others with it.
            if (Object* object = At(localID))
                DestroyObjectHighLevel(object, false);
            ReadWorldValues();
        }
        // Reaches what the first pass left, such as a transform that a repair cut off from its
        // game object and that is therefore not destroyed along with one.
        for (const auto& entry : m_IDs)
            if (Object* object = Object::IDToPointer(entry.second))
                DestroyObjectHighLevel(object, false);
        ReadWorldValues();
    }

    std::string m_Path;
    // Local ID to instance ID for the latest load. Entries stay after their objects are destroyed,
    // so a test can check that none of them is still alive.
    std::map<int32_t, int32_t> m_IDs;
    int m_FileCount = 0;
};

// One contradictory scene with the repairs expected of it. It is loaded afresh for each
// combination of load path and destruction order, so check may rely on an untouched scene.
struct GraphCase
{
    const char* name;
    std::vector<SerializedObjectEntry> objects;
    // The game objects, in the order they are destroyed first.
    std::vector<int32_t> gameObjects;
    // Each must be found in the captured log; further messages do not fail the case.
    std::vector<std::string> messages;
    // Checks the repaired scene; runs before anything is destroyed.
    std::function<void(ObjectGraphLoadingTest&)> check;
};
}

using namespace objectgraphloadingtests_detail;

TEST_F(ObjectGraphLoadingTest, ContradictingLinksAreRepairedAtLoadAndDestroyCleanly)
{
    const char* const kCycle = "Transform father chain is a cycle; removed the father that closes it";
    // Only the end of the message, as the text before it is left out here.
    const char* const kSecondTransform = "does not reference component Transform and has a transform already.";
    const GraphCase cases[] = {
        {"transform listing itself as a child",
         {GameObjectEntry(1, {TransformRef(2)}), TransformEntry(2, 1, {2}, 0)},
         {1},
         {"Transform child has another parent"},
         [](ObjectGraphLoadingTest& t) { EXPECT_EQ(t.TransformAt(2).GetChildCount(), 0); }},
        {"transform whose father is itself",
         {GameObjectEntry(1, {TransformRef(2)}), TransformEntry(2, 1, {}, 2, 5.0f)},
         {1},
         {kCycle},
         [](ObjectGraphLoadingTest& t) {
             EXPECT_EQ(t.TransformAt(2).GetParent(), nullptr);
             // With the false father removed, the world position is the stored local one.
             EXPECT_EQ(t.TransformAt(2).GetPosition().x, 5.0f);
         }},
        {"two transforms naming each other as father and child",
         {GameObjectEntry(1, {TransformRef(2)}), TransformEntry(2, 1, {4}, 4, 1.0f), GameObjectEntry(3, {TransformRef(4)}),
          TransformEntry(4, 3, {2}, 2, 2.0f)},
         {1, 3},
         {kCycle},
         [](ObjectGraphLoadingTest& t) {
             // One of the two is the root and the other its only child.
             Transform& a = t.TransformAt(2);
             Transform& b = t.TransformAt(4);
             // Either transform may end up as the root, since that depends on which one is
             // repaired first; the one without a father is taken as the root.
             Transform& root = a.GetParent() == nullptr ? a : b;
             Transform& child = &root == &a ? b : a;
             EXPECT_EQ(root.GetParent(), nullptr);
             EXPECT_EQ(child.GetParent(), &root);
             ASSERT_EQ(root.GetChildCount(), 1);
             EXPECT_EQ(root.GetChild(0), &child);
             EXPECT_EQ(child.GetChildCount(), 0);
             // The root's world x is its local x, and the child's is the sum of both. With the
             // root at 1 and the child at 2 that is 1 + 3 = 4, equal to 1 * 2 + 2; with the roles
             // swapped it is 2 + 3 = 5, equal to 2 * 2 + 1.
             EXPECT_EQ(a.GetPosition().x + b.GetPosition().x, root.GetLocalPosition().x * 2 + child.GetLocalPosition().x);
         }},
        {"child naming its father's game object as its own",
         {GameObjectEntry(1, {TransformRef(2)}), TransformEntry(2, 1, {3}, 0), TransformEntry(3, 1, {}, 2)},
         {1},
         {kSecondTransform},
         [](ObjectGraphLoadingTest& t) {
             // Game object 1 lists only transform 2, so transform 3, which also claims it, loses
             // both its game object and its father.
             EXPECT_EQ(t.TransformAt(2).GetChildCount(), 0);
             EXPECT_EQ(t.TransformAt(3).GetGameObjectPtr(), nullptr);
             EXPECT_EQ(t.TransformAt(3).GetParent(), nullptr);
             EXPECT_EQ(t.GameObjectAt(1).GetComponentCount(), 1);
         }},
        {"two game objects listing one transform",
         {GameObjectEntry(1, {TransformRef(3)}), GameObjectEntry(2, {TransformRef(3), {kComponentClassID, 4}}),
          TransformEntry(3, 1, {}, 0), ComponentEntry(4, 2)},
         {2, 1},
         {"Failed to load component (Transform)! Removing it!"},
         [](ObjectGraphLoadingTest& t) {
             // Both game objects list transform 3, but the transform names game object 1, and that
             // decides: game object 2 drops its entry.
             EXPECT_EQ(t.GameObjectAt(2).GetComponentIndex(&t.TransformAt(3)), -1);
             EXPECT_EQ(t.GameObjectAt(1).QueryTransform(), &t.TransformAt(3));
         }},
        {"empty game object named by a transform that parents another game object's transform",
         {GameObjectEntry(1, {}), TransformEntry(2, 1, {4}, 0), GameObjectEntry(3, {TransformRef(4)}),
          TransformEntry(4, 3, {}, 2)},
         {1, 3},
         {"CheckConsistency: GameObject does not reference component Transform. Fixing."},
         [](ObjectGraphLoadingTest& t) {
             // The game object lists no transform at all, so the claim of transform 2 is accepted
             // and it is added. Its link with transform 4 is stored alike on both sides and stays.
             EXPECT_EQ(t.GameObjectAt(1).QueryTransform(), &t.TransformAt(2));
             EXPECT_EQ(t.TransformAt(4).GetParent(), &t.TransformAt(2));
         }},
        {"child whose game object stores another transform",
         {GameObjectEntry(1, {TransformRef(2)}), TransformEntry(2, 1, {3}, 0), TransformEntry(3, 4, {}, 2),
          GameObjectEntry(4, {TransformRef(5)}), TransformEntry(5, 4, {}, 0)},
         {1, 4},
         {kSecondTransform},
         [](ObjectGraphLoadingTest& t) {
             // Transform 3 names game object 4, which already has transform 5. It is refused there
             // and also leaves the hierarchy of transform 2, although that link was consistent.
             EXPECT_EQ(t.TransformAt(2).GetChildCount(), 0);
             EXPECT_EQ(t.TransformAt(3).GetParent(), nullptr);
             EXPECT_EQ(t.GameObjectAt(4).QueryTransform(), &t.TransformAt(5));
         }},
        {"game object listing two transforms of one hierarchy",
         {GameObjectEntry(1, {TransformRef(2), TransformRef(3)}), TransformEntry(2, 1, {3}, 0),
          TransformEntry(3, 1, {4}, 2), GameObjectEntry(5, {TransformRef(4)}), TransformEntry(4, 5, {}, 3)},
         {1, 5},
         {"Transform is not the transform of its GameObject; removed it from the hierarchy"},
         [](ObjectGraphLoadingTest& t) {
             // Transform 2 stays the game object's transform and transform 3 is taken out from
             // between 2 and 4. Transform 4 becomes a root; it is not moved up to transform 2.
             EXPECT_EQ(t.TransformAt(2).GetChildCount(), 0);
             EXPECT_EQ(t.TransformAt(3).GetParent(), nullptr);
             EXPECT_EQ(t.TransformAt(3).GetChildCount(), 0);
             EXPECT_EQ(t.TransformAt(4).GetParent(), nullptr);
         }},
    };
    for (const GraphCase& c : cases)
    {
        for (LoadPath path : {kResolveInFileOrder, kLevelQueue})
        {
            for (bool reversed : {false, true})
            {
                SCOPED_TRACE(std::string(c.name) + (path == kLevelQueue ? ", level queue" : ", in file order") +
                             (reversed ? ", destroyed in reverse" : ""));
                // Without this, a message from an earlier run could satisfy the checks of this
                // one.
                ClearCapturedLog();
                Load(c.objects, path);
                for (const std::string& message : c.messages)
                    EXPECT_TRUE(LogContains(message)) << message;
                c.check(*this);
                // Also shows that no cycle is left, since a walk up a circular father chain would
                // not end.
                ReadWorldValues();
                std::vector<int32_t> order = c.gameObjects;
                if (reversed)
                    std::reverse(order.begin(), order.end());
                DestroyInOrder(order);
                // Nothing of this scene may survive, or the next run's ReadWorldValues, which
                // visits all live transforms, would meet its leftovers.
                for (const auto& entry : m_IDs)
                    EXPECT_EQ(Object::IDToPointer(entry.second), nullptr);
            }
        }
    }
}

TEST_F(ObjectGraphLoadingTest, RepairsRunInAnyOrderWithoutGivingAGameObjectTwoTransforms)
{
    // A game object with no components, and a transform naming it that parents
    // another game object's transform. The load repair runs on each object in
    // either order before anything is awoken: the game object ends with exactly
    // one transform, and nothing is left pointing at a destroyed object.
    const std::vector<SerializedObjectEntry> objects = {GameObjectEntry(1, {}), TransformEntry(2, 1, {4}, 0),
                                                  GameObjectEntry(3, {TransformRef(4)}), TransformEntry(4, 3, {}, 2)};
    for (bool gameObjectFirst : {true, false})
    {
        SCOPED_TRACE(gameObjectFirst ? "game object repaired first" : "transform repaired first");
        ClearCapturedLog();
        Load(objects, kLevelQueue, false);
        // In both halves of the scene the game object and its transform swap places: 1 with 2, and
        // 3 with 4.
        const std::vector<int32_t> order = gameObjectFirst ? std::vector<int32_t>{1, 2, 3, 4} : std::vector<int32_t>{2, 1, 4, 3};
        // The repairs run on all objects before the first awake, so each sees only what earlier
        // repairs changed.
        for (int32_t localID : order)
            At(localID)->CheckConsistency();
        // Looked up again, so an object that is gone by now is passed over.
        for (int32_t localID : order)
            if (Object* object = At(localID))
                object->AwakeFromLoad(kThreadedLoadAwakeFromLoadMode);
        GameObject& gameObject = GameObjectAt(1);
        EXPECT_EQ(gameObject.CountDerivedComponents(kTransformClassID), 1);
        EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(0), kTransformClassID);
        // Repaired first, the game object finds no transform and adds a new one. Stored transform
        // 2 then comes too late, is refused, and its child 4 loses its father. In the other order
        // transform 2 enters itself first, nothing needs adding, and the link from 4 to 2 stays.
        if (gameObjectFirst)
        {
            EXPECT_TRUE(LogContains("Transform component could not be found on game object. Adding one!"));
            EXPECT_TRUE(LogContains(
                "CheckConsistency: GameObject does not reference component Transform and has a transform already."));
            EXPECT_EQ(TransformAt(4).GetParent(), nullptr);
        }
        else
        {
            EXPECT_EQ(gameObject.QueryTransform(), &TransformAt(2));
            EXPECT_EQ(TransformAt(4).GetParent(), &TransformAt(2));
        }
        ReadWorldValues();
        // Only 1 and 3 are game objects; the second pass of DestroyInOrder takes the transforms
        // still alive, among them a refused transform 2.
        DestroyInOrder({1, 3});
    }
}
