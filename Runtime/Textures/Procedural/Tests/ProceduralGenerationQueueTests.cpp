// The generation queue: waking the worker, integration per frame, values
// travelling with requests, stopping, waiting for a batch, and removal that
// waits for the worker.

#include <future>
#include <thread>

#include "Platform/ProcTex/ScriptedProcTexKit.h"
#include "Runtime/Persistent/LoadProgress.h"
#include "Runtime/Textures/Procedural/LinkedSubstanceData.h"
#include "Runtime/Textures/Procedural/ProceduralWorker.h"
#include "Runtime/Textures/Procedural/Tests/ProceduralTestEnvironment.h"

namespace proceduraltest
{
// Adds a scripted kit to the shared fixture, so that a test can give a material linked data and an
// engine handle without linking an assembly. MakeMaterial decides by its argument which path the
// queue takes: a linked material's generation becomes a request, an unlinked one's goes to the
// pending list.
class ProceduralQueueTest : public ProceduralTest
{
protected:
    void SetUp() override
    {
        ProceduralTest::SetUp();
        // The call hands back the kit it replaces, which TearDown needs to restore.
        m_Previous = proctex::SetKitForTesting(&kit);
    }
    void TearDown() override
    {
        // The base teardown destroys the materials, so it runs while the kit that made their
        // handles is still installed.
        ProceduralTest::TearDown();
        proctex::SetKitForTesting(m_Previous);
    }

    // A usable material; linked through the scripted kit when asked.
    ProceduralMaterial* MakeMaterial(bool linked)
    {
        SubstanceArchive* package = Make<SubstanceArchive>();
        ProceduralMaterial* material = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
        material->SetPackageID(package->GetInstanceID());
        // Without an output texture the material would be flagged unusable and the queue would
        // refuse it.
        material->GetTextureIDs().push_back(Make<ProceduralTexture>()->GetInstanceID());
        SubstanceInput scale;
        scale.name = "scale";
        scale.internalIdentifier = 1;
        material->GetInputs().push_back(scale);
        material->ResolveReferences(false);
        if (linked)
        {
            LinkedSubstanceData* data = new LinkedSubstanceData;
            // No linked bytes are passed; the scripted kit is only asked to set up the handle that
            // marks the data as ready.
            kit.HandleInit(&data->engine, nullptr, nullptr, 0, 0);
            material->SetLinkedData(data);
        }
        return material;
    }

    static SubstanceValue Value(float v)
    {
        SubstanceValue value;
        value.scalar[0] = v;
        return value;
    }

    proctex::ScriptedProcTexKit kit;

private:
    proctex::Kit* m_Previous = nullptr;
};

// An idle update sends no signal. Two updates with work send one, because the wake flag holds back
// the second until ClearWakeFlag. The failing signal still brings the count to 2, since the
// fixture counts before it returns the error.
TEST_F(ProceduralQueueTest, UpdateWakesTheWorkerOnlyWithWorkAndOncePerWake)
{
    queue->Update(false);
    EXPECT_EQ(0, signals);
    ProceduralMaterial* material = MakeMaterial(false);
    queue->QueueLoading(*material);
    queue->Update(false);
    queue->Update(false);
    EXPECT_EQ(1, signals);
    queue->ClearWakeFlag();
    signalError = 5;
    queue->Update(false);
    EXPECT_EQ(2, signals);
    EXPECT_TRUE(log.Contains("Failed to post to a semaphore (errno:5)"));
}

TEST_F(ProceduralQueueTest, IntegrationUploadsFortyOneItemsPerFrame)
{
    ProceduralMaterial* material = MakeMaterial(true);
    for (int i = 0; i < 100; ++i)
    {
        ProceduralWorkItem* item = new ProceduralWorkItem;
        item->material = material;
        queue->AppendIntegrationItem(item);
    }
    // Each update takes at most 41 items: 100 - 41 = 59, 59 - 41 = 18, and the last update takes
    // the remaining 18.
    const size_t expected[] = { 59, 18, 0 };
    for (size_t remaining : expected)
    {
        queue->Update(false);
        EXPECT_EQ(remaining, queue->IntegrationCount());
    }
}

TEST_F(ProceduralQueueTest, QueuedValuesTravelWithARequestOrAreDropped)
{
    ProceduralMaterial* material = MakeMaterial(true);
    queue->QueueInput(*material, "scale", Value(0.25f));
    // The first call moves the waiting value into a new request; the second finds that request and
    // adds none.
    queue->QueueGeneration(*material);
    queue->QueueGeneration(*material);
    EXPECT_EQ(1u, queue->RequestCount());
    EXPECT_EQ(0u, queue->WaitingCount());
    ProceduralWorkItem* request = queue->FindRequest(*material);
    ASSERT_NE(nullptr, request);
    ASSERT_EQ(1u, request->inputValues.count("scale"));
    EXPECT_FLOAT_EQ(0.25f, request->inputValues["scale"].scalar[0]);
    queue->QueueInput(*material, "scale", Value(0.5f)); // joins the request
    EXPECT_FLOAT_EQ(0.5f, request->inputValues["scale"].scalar[0]);

    ProceduralMaterial* other = MakeMaterial(true);
    queue->QueueInput(*other, "scale", Value(0.75f));
    EXPECT_EQ(1u, queue->WaitingCount());
    // No generation was asked for this material, so the update throws the waiting value away: the
    // input stays 0 and the only request is still the first material's.
    queue->Update(false);
    EXPECT_EQ(0u, queue->WaitingCount());
    EXPECT_FLOAT_EQ(0.0f, other->FindInput("scale")->value.scalar[0]);
    EXPECT_EQ(1u, queue->RequestCount());

    // Unlinked: the value applies at once and generation waits for linking.
    ProceduralMaterial* unlinked = MakeMaterial(false);
    queue->QueueInput(*unlinked, "scale", Value(2.0f));
    EXPECT_FLOAT_EQ(2.0f, unlinked->FindInput("scale")->value.scalar[0]);
    queue->QueueGeneration(*unlinked);
    queue->QueueGeneration(*unlinked);
    EXPECT_EQ(1u, queue->PendingCount());
}

TEST_F(ProceduralQueueTest, UpdateWithStopDropsRequestsAndDoesNotAnimate)
{
    ProceduralMaterial* animated = MakeMaterial(true);
    animated->AddFlags(ProceduralMaterial::kFlagAnimated);
    // The recorded -1 serves as a marker: it stays as long as no step runs, and the update without
    // stop replaces it.
    animated->AnimationStep(-1.0f); // time went back: steps at once, recording -1
    queue->RegisterAnimated(*animated);
    queue->QueueGeneration(*MakeMaterial(true));
    queue->Update(true);
    EXPECT_EQ(0u, queue->RequestCount());
    EXPECT_FLOAT_EQ(-1.0f, animated->GetLastAnimationTime());
    queue->Update(false);
    EXPECT_NE(-1.0f, animated->GetLastAnimationTime());
}

TEST_F(ProceduralQueueTest, WaitForBatchReportsProgressUntilTheBatchIsDone)
{
    LoadProgress progress;
    float value = -1.0f;
    progress.target = &value;
    // With no batch open the wait returns at once, without a sleep and without touching the
    // progress target, which keeps its -1.
    queue->WaitForBatch(&progress);
    EXPECT_EQ(-1.0f, value);
    EXPECT_EQ(0, sleeps);

    ProceduralMaterial* material = MakeMaterial(true);
    queue->QueueGeneration(*material);
    // Nothing works the queue here, so the callback ends the batch itself by removing the material
    // at the third sleep. Progress is written before each sleep, which is why the value can be
    // checked inside.
    onSleep = [&]
    {
        EXPECT_EQ(1.0f, value); // nothing pending: the whole weight
        if (sleeps == 3)
            queue->RemoveMaterial(*material);
    };
    queue->WaitForBatch(&progress);
    EXPECT_EQ(3, sleeps);
    EXPECT_TRUE(queue->IsBatchFinished());
}

// Two threads are held in a fixed order by promises: the worker stops inside beforeGenerate, the
// removal starts and is seen to sleep, and only then is the worker released. The removed flag must
// be clear before that release and set after the removal returns.
TEST_F(ProceduralQueueTest, RemovalWaitsWhileTheWorkerGeneratesTheMaterial)
{
    ProceduralMaterial* material = MakeMaterial(true);
    queue->QueueGeneration(*material);
    ProceduralWorker worker(*queue);
    std::promise<void> generating, release, removalWaits;
    std::shared_future<void> released = release.get_future().share();
    worker.beforeGenerate = [&](ProceduralWorkItem&)
    {
        generating.set_value();
        released.wait();
    };
    bool told = false;
    onSleep = [&]
    {
        // The removal may sleep many times, but a promise can be set only once; a second set_value
        // would throw.
        if (!told)
            removalWaits.set_value();
        told = true;
    };
    std::thread workerThread([&] { worker.RunOnce(); });
    ASSERT_EQ(std::future_status::ready, generating.get_future().wait_for(std::chrono::seconds(20)));
    std::future<void> removal = std::async(std::launch::async, [&] { queue->RemoveMaterial(*material); });
    ASSERT_EQ(std::future_status::ready, removalWaits.get_future().wait_for(std::chrono::seconds(20)));
    EXPECT_FALSE(material->HasFlag(ProceduralMaterial::kFlagRemovedFromQueue));
    release.set_value();
    ASSERT_EQ(std::future_status::ready, removal.wait_for(std::chrono::seconds(20)));
    workerThread.join();
    EXPECT_TRUE(material->HasFlag(ProceduralMaterial::kFlagRemovedFromQueue));
    EXPECT_EQ(0u, queue->IntegrationCount()); // its finished item went with it
    EXPECT_TRUE(queue->IsIdle());
}
} // namespace proceduraltest
