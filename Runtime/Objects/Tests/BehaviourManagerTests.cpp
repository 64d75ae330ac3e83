/*
 * Checks how behaviours enter and leave the manager lists, in what order a pass calls them, and
 * what happens when a callback changes the lists while the pass is running. The fixture tests
 * drive the global managers through one game object; TestBehaviour writes entries such as
 * "a.Update" to a static log, which is compared after the pass. The later tests link
 * CountingBehaviour nodes straight into a local PlainManager, with no game object or activation
 * involved, and compare the ids the calls leave in a vector. Both groups call
 * StartObjectModelForTests before they create objects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Tests/ObjectModelTestEnvironment.h"

// A test starts with an inactive game object and an empty log. The log is static, so without the
// clear in SetUp it would still hold entries from the test before.
class BehaviourManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartObjectModelForTests();
        m_GameObject = &NewTestGameObject("behaviours");
        TestBehaviour::Log().clear();
    }
    void TearDown() override { DestroyTestGameObject(*m_GameObject); }

    // Name and order are set before the component is attached: on an active game object attaching
    // registers the behaviour at once, and its bucket is chosen from executionOrder at that
    // moment.
    TestBehaviour& Add(const char* name, int executionOrder = 0)
    {
        auto* behaviour = static_cast<TestBehaviour*>(
            Object::CreateByClassID(kTestBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->name = name;
        behaviour->executionOrder = executionOrder;
        m_GameObject->AddComponentInternal(behaviour);
        return *behaviour;
    }

    // Returns a copy of the log holding this pass alone, so later passes do not change a result
    // already taken.
    std::vector<std::string> RunUpdate()
    {
        TestBehaviour::Log().clear();
        GetBehaviourManager().Update();
        return TestBehaviour::Log();
    }

    GameObject* m_GameObject = nullptr;
};

TEST_F(BehaviourManagerTest, RegisteredExactlyWhileEnabledAndActive)
{
    TestBehaviour& behaviour = Add("a");
    EXPECT_FALSE(behaviour.IsAddedToManager()); // game object inactive
    EXPECT_TRUE(RunUpdate().empty());

    m_GameObject->SetActive(true);
    EXPECT_TRUE(behaviour.IsAddedToManager());
    EXPECT_EQ(RunUpdate(), std::vector<std::string>{"a.Update"});

    behaviour.SetEnabled(false);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_TRUE(RunUpdate().empty());

    // Enabling an enabled behaviour is a no-op; enabling while inactive does not register.
    behaviour.SetEnabled(true);
    behaviour.SetEnabled(true);
    // A double registration would show up here as two "a.Update" entries.
    EXPECT_EQ(RunUpdate(), std::vector<std::string>{"a.Update"});
    m_GameObject->SetActive(false);
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    m_GameObject->SetActive(true);
    EXPECT_TRUE(behaviour.IsAddedToManager());
}

TEST_F(BehaviourManagerTest, PassesRunInExecutionOrderThenRegistrationOrder)
{
    m_GameObject->SetActive(true);
    // Registered as late, early, second. Order -1 runs first, and the two that share order 5 keep
    // the order in which they were added.
    Add("late", 5);
    Add("early", -1);
    Add("second", 5);
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"early.Update", "late.Update", "second.Update"}));

    TestBehaviour::Log().clear();
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    EXPECT_EQ(TestBehaviour::Log(), (std::vector<std::string>{"early.FixedUpdate", "late.FixedUpdate",
                                                              "second.FixedUpdate", "early.LateUpdate",
                                                              "late.LateUpdate", "second.LateUpdate"}));
    TestBehaviour::Log().clear();
    GetUpdateManager().Update(); // nothing joins it
    EXPECT_TRUE(TestBehaviour::Log().empty());
}

TEST_F(BehaviourManagerTest, RemovalDuringAPassPreventsLaterCalls)
{
    m_GameObject->SetActive(true);
    // first and self share bucket 0 and victim waits in bucket 3, so first can disable victim
    // before the pass gets there.
    TestBehaviour& first = Add("first", 0);
    TestBehaviour& victim = Add("victim", 3);
    TestBehaviour& self = Add("self", 0);
    first.other = &victim;
    first.duringUpdate = [](TestBehaviour& me) { me.other->SetEnabled(false); };
    // self takes its own node out while the pass is calling it; the call under way is still
    // logged.
    self.duringUpdate = [](TestBehaviour& me) { me.SetEnabled(false); };

    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"first.Update", "self.Update"}));
    // Removed and added again in the same pass: not called again in that pass.
    first.duringUpdate = [](TestBehaviour& me) {
        // self was disabled by its own callback in the previous pass, so this call finds it
        // disabled already and the next one registers it while the pass is running.
        me.other->SetEnabled(false);
        me.other->SetEnabled(true);
        // Makes the callback run once. Otherwise the third pass would take self out and add it
        // again, and "self.Update" would be missing there too.
        me.duringUpdate = nullptr;
    };
    first.other = &self;
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"first.Update"}));
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"first.Update", "self.Update"}));
}

TEST_F(BehaviourManagerTest, AdditionDuringAPassWaitsForTheNextPass)
{
    m_GameObject->SetActive(true);
    TestBehaviour& adder = Add("adder", 0);
    TestBehaviour& added = Add("added", 10); // a bucket not yet reached when enabled
    // Add has already registered it, as the game object is active. Taking it out here turns the
    // enabling inside the pass into a real addition.
    added.SetEnabled(false);
    adder.other = &added;
    adder.duringUpdate = [](TestBehaviour& me) {
        me.other->SetEnabled(true);
        me.duringUpdate = nullptr;
    };
    EXPECT_EQ(RunUpdate(), std::vector<std::string>{"adder.Update"});
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"adder.Update", "added.Update"}));
}

TEST_F(BehaviourManagerTest, DestroyingABehaviourDuringAPassUnlinksIt)
{
    m_GameObject->SetActive(true);
    TestBehaviour& killer = Add("killer", 0);
    TestBehaviour& doomed = Add("doomed", 1);
    killer.other = &doomed;
    killer.duringUpdate = [](TestBehaviour& me) {
        GameObject& owner = me.GetGameObject();
        // The component leaves the game object's list before it is destroyed, so TearDown finds no
        // entry for it there.
        owner.RemoveComponentAtIndex(owner.GetComponentIndex(me.other));
        DestroySingleObject(me.other); // its nodes leave the lists as it goes
        // With the pointer and the callback cleared, the second pass does not try to destroy the
        // same object again.
        me.other = nullptr;
        me.duringUpdate = nullptr;
    };
    EXPECT_EQ(RunUpdate(), std::vector<std::string>{"killer.Update"});
    EXPECT_EQ(RunUpdate(), std::vector<std::string>{"killer.Update"});
}

// The pass looks at the next behaviour before running the current one; destroying that next one
// from the current update must leave nothing of it read afterwards (the sanitizer build checks).
TEST_F(BehaviourManagerTest, DestroyingTheNextBehaviourOfTheBucketSkipsIt)
{
    m_GameObject->SetActive(true);
    TestBehaviour& killer = Add("killer", 0);
    TestBehaviour& doomed = Add("doomed", 0);
    // Third in the same bucket, it shows that the pass carries on beyond the destroyed entry
    // instead of stopping at it.
    Add("survivor", 0);
    killer.other = &doomed;
    killer.duringUpdate = [](TestBehaviour& me) {
        GameObject& owner = me.GetGameObject();
        owner.RemoveComponentAtIndex(owner.GetComponentIndex(me.other));
        DestroySingleObject(me.other);
        me.other = nullptr;
        me.duringUpdate = nullptr;
    };
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"killer.Update", "survivor.Update"}));
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"killer.Update", "survivor.Update"}));
}

namespace
{
// Logs its id on every update. The calls pointer starts out null and is used unchecked, so it must
// be set before the first pass.
struct CountingBehaviour : StandInBehaviour
{
    explicit CountingBehaviour(MemoryLabel label) : StandInBehaviour(label, kTestBehaviourClassID), node(this) {}
    void Update() override
    {
        calls->push_back(id);
        if (throwNext)
        {
            // Reset before the throw, so that just one update fails and the next pass can run to
            // its end.
            throwNext = false;
            throw 1;
        }
    }
    BehaviourManagerNode node;
    std::vector<int>* calls = nullptr;
    int id = 0;
    bool throwNext = false;
};

// CommonUpdate receives a pointer to the virtual Behaviour::Update, so the call still lands in
// CountingBehaviour::Update.
struct PlainManager : BaseBehaviourManager
{
    void Update() override { CommonUpdate(&Behaviour::Update); }
};

// Ids equal the index in the returned vector, so an id found in calls names behaviours[id]. The
// behaviours keep a pointer to calls, which must outlive their last update, and the caller has to
// delete them.
std::vector<CountingBehaviour*> MakeCounting(int count, std::vector<int>& calls)
{
    std::vector<CountingBehaviour*> behaviours;
    for (int i = 0; i < count; ++i)
    {
        auto* behaviour = NewObjectOfClass<CountingBehaviour>(kMemBaseObject);
        behaviour->calls = &calls;
        behaviour->id = i;
        behaviours.push_back(behaviour);
    }
    return behaviours;
}
}  // namespace

TEST(BehaviourManagerNodeTest, AnUpdateThatThrowsLeavesEveryBehaviourRegistered)
{
    StartObjectModelForTests();
    std::vector<int> calls;
    std::vector<CountingBehaviour*> behaviours = MakeCounting(2, calls);
    {
        PlainManager manager;
        for (CountingBehaviour* behaviour : behaviours)
            manager.AddBehaviour(behaviour->node, 0);
        behaviours[0]->throwNext = true;
        EXPECT_THROW(manager.Update(), int);
        EXPECT_TRUE(behaviours[0]->node.IsInList());
        EXPECT_TRUE(behaviours[1]->node.IsInList());
        // Drops what the interrupted pass logged: behaviour 0 pushes its id before it throws.
        calls.clear();
        manager.Update();
        EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    }
    // The manager went first: its behaviours are in no bucket, and can go safely afterwards.
    EXPECT_FALSE(behaviours[0]->node.IsInList());
    for (CountingBehaviour* behaviour : behaviours)
        DeleteObjectMemory(behaviour);
}

// Removals between passes and during them leave holes that later passes close up: each node must
// still find its own entry, so that later removals take the right behaviour out.
TEST(BehaviourManagerNodeTest, RemovalsAroundPassesKeepRegistrationOrder)
{
    StartObjectModelForTests();
    std::vector<int> calls;
    std::vector<CountingBehaviour*> behaviours = MakeCounting(12, calls);
    PlainManager manager;
    for (CountingBehaviour* behaviour : behaviours)
        manager.AddBehaviour(behaviour->node, 0);
    manager.Update();
    for (int id : {1, 4, 5, 9})
        manager.RemoveBehaviour(behaviours[static_cast<size_t>(id)]->node);
    manager.AddBehaviour(behaviours[4]->node, 0); // back in, now last
    calls.clear();
    manager.Update();
    EXPECT_EQ(calls, (std::vector<int>{0, 2, 3, 6, 7, 8, 10, 11, 4}));
    // Leaves 2, 3, 6, 8 and 10. Behaviour 4 has to be found at its new place at the end, not where
    // it was first added.
    for (int id : {0, 7, 4, 11})
        manager.RemoveBehaviour(behaviours[static_cast<size_t>(id)]->node);
    // Moving a registered behaviour to another bucket takes it out of the first one.
    manager.AddBehaviour(behaviours[3]->node, -1);
    calls.clear();
    manager.Update();
    // 3 now runs first, from bucket -1, and does not appear a second time between 2 and 6.
    EXPECT_EQ(calls, (std::vector<int>{3, 2, 6, 8, 10}));
    // Here the behaviours go before the manager, some registered and some already removed.
    // Deleting a registered one must unlink its node, or the pass below would call into freed
    // memory.
    for (CountingBehaviour* behaviour : behaviours)
        DeleteObjectMemory(behaviour);
    calls.clear();
    manager.Update();
    EXPECT_TRUE(calls.empty());
}
