/*
 * Checks the order in which queued objects are awoken, and the arithmetic of load progress. The
 * queue tests make assets in memory, add them in an order unlike the expected one, run the awake
 * and compare the instance IDs that TestAsset logged. The script order function and the awake hook
 * are shared by all tests, so a test that sets one puts it back to null.
 */
#include "Runtime/Objects/AwakeFromLoadInScriptOrder.h"
#include "Runtime/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Persistent/LoadProgress.h"
#include "Runtime/Persistent/Tests/PersistentTestEnvironment.h"

namespace awakefromloadqueuetests_detail
{
// The cast is unchecked, so classID must be one whose factory makes a TestAsset.
TestAsset* Make(int classID, int value = 0)
{
    TestAsset* asset =
        static_cast<TestAsset*>(Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->m_Value = value;
    return asset;
}

// Script execution order: the test stores it in m_Value.
int OrderFromValue(Object& object)
{
    return static_cast<TestAsset&>(object).m_Value;
}

std::vector<int> AwokenIDs()
{
    std::vector<int> ids;
    for (const TestAsset::AwakeCall& call : TestAsset::AwakeLog())
        ids.push_back(call.instanceID);
    return ids;
}

// The object that DestroyVictim deletes when another one awakes. It is set to null right after, so
// a later awake does not delete it twice.
TestAsset* gVictim = nullptr;
void DestroyVictim(TestAsset& asset)
{
    if (gVictim != nullptr && &asset != gVictim)
    {
        DeleteObject(gVictim);
        gVictim = nullptr;
    }
}
}

using namespace awakefromloadqueuetests_detail;

TEST_F(PersistentManagerTest, BucketsFollowTheClass)
{
    const std::pair<int, int> cases[] = {
        {kAnimatorClassID, 5},      {kMonoBehaviourClassID, 7}, {kTerrainDataClassID, 6},
        {kRigidbody2DClassID, 2},   {kRigidbodyClassID, 2},     {kGameObjectClassID, 4},
        {kCanvasClassID, 3},        {kTestComponentClassID, 4}, {kComponentClassID, 4},
        {kTestManagerClassID, 0},   {kTestAssetClassID, 1},     {kTexture2DClassID, 1},
    };
    for (const auto& [classID, bucket] : cases)
        EXPECT_EQ(AwakeFromLoadQueue::BucketForClassID(classID), bucket) << classID;
}

TEST_F(PersistentManagerTest, QueueAwakesBucketsInOrderAndByAscendingID)
{
    TestAsset* script = Make(kMonoBehaviourClassID);
    TestAsset* component = Make(kTestComponentClassID);
    TestAsset* rigidbody = Make(kRigidbodyClassID);
    TestAsset* texture = Make(kTexture2DClassID);
    TestAsset* asset = Make(kTestAssetClassID);
    TestAsset* manager = Make(kTestManagerClassID);
    AwakeFromLoadQueue queue;
    // The texture is added before the asset, but both belong to bucket 1 and the asset, made
    // later, has the lower ID, so it awakes first.
    for (TestAsset* object : {script, component, texture, rigidbody, asset, manager})
        queue.Add(*object);
    queue.AwakeFromLoad(kCreatedAwakeFromLoad);
    // Run-time IDs count down, so the later object has the lower ID.
    std::vector<int> expected = {manager->GetInstanceID(), asset->GetInstanceID(), texture->GetInstanceID(),
                                 rigidbody->GetInstanceID(), component->GetInstanceID(), script->GetInstanceID()};
    EXPECT_EQ(AwokenIDs(), expected);
    EXPECT_EQ(TestAsset::AwakeLog()[0].mode, kCreatedAwakeFromLoad);

    // Awaking leaves the records in place: clearing bucket 0 takes out only the manager, so 5 of
    // the 6 remain.
    queue.ClearBucket(0);
    EXPECT_EQ(queue.GetSize(), 5u);
    queue.Clear();
    EXPECT_EQ(queue.GetSize(), 0u);
}

// The script with order -10 comes before the two with order 0. Between those two the higher ID
// wins, which is first, made before later. The textures still go by ascending ID, so textureA,
// made after textureB, leads.
TEST_F(PersistentManagerTest, ScriptOrderAwakesByExecutionOrderThenDescendingID)
{
    SetScriptExecutionOrderFunction(OrderFromValue);
    TestAsset* first = Make(kMonoBehaviourClassID, 0);
    TestAsset* early = Make(kMonoBehaviourClassID, -10);
    TestAsset* later = Make(kMonoBehaviourClassID, 0);
    TestAsset* textureB = Make(kTexture2DClassID);
    TestAsset* textureA = Make(kTexture2DClassID);
    TestAsset* manager = Make(kTestManagerClassID);

    // Through the object model's entry, which the manager installed.
    AwakeFromLoadInScriptOrder({first, textureA, early, later, textureB, manager}, kActivateAwakeFromLoad);
    SetScriptExecutionOrderFunction(nullptr);
    std::vector<int> expected = {manager->GetInstanceID(), textureA->GetInstanceID(), textureB->GetInstanceID(),
                                 early->GetInstanceID(),   first->GetInstanceID(),    later->GetInstanceID()};
    EXPECT_EQ(AwokenIDs(), expected);
}

TEST_F(PersistentManagerTest, RecordsDestroyedByAnEarlierAwakeAreSkipped)
{
    TestAsset* manager = Make(kTestManagerClassID);
    gVictim = Make(kTestAssetClassID);
    AwakeFromLoadQueue queue;
    // The victim is added first but sits in bucket 1, behind the manager in bucket 0. The
    // manager's awake therefore deletes it while its record is still waiting.
    queue.Add(*gVictim);
    queue.Add(*manager);
    TestAsset::s_OnAwake = DestroyVictim;
    queue.AwakeFromLoad(kDefaultAwakeFromLoad);
    TestAsset::s_OnAwake = nullptr;
    EXPECT_EQ(AwokenIDs(), std::vector<int>{manager->GetInstanceID()});
}

TEST(LoadProgressTest, StepsClampAtTheTotalAndScaleTheTarget)
{
    float value = -1.0f;
    LoadProgress empty;
    empty.target = &value;
    // With no items added there is nothing to divide by, and a step reports completion.
    empty.Step();
    EXPECT_EQ(value, 1.0f);

    LoadProgress progress;
    progress.target = &value;
    progress.scale = 0.5f;
    progress.AddItems(4);
    // One item of four at scale 0.5 gives 1/4 * 0.5 = 0.125. The loop brings the steps to seven,
    // yet done stops at 4 and the target at 0.5.
    progress.Step();
    EXPECT_FLOAT_EQ(value, 0.125f);
    for (int i = 0; i < 6; ++i)
        progress.Step();
    EXPECT_EQ(progress.done, 4.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}
