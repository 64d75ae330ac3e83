// Starting the generation queue with its worker, the preload step's view of
// it, and the reload of all procedural materials that texture reloads call.

#include <thread>

#include "Runtime/Assets/BackgroundLoadingServices.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Procedural/GeneratedImage.h"
#include "Runtime/Textures/Procedural/Tests/ProceduralTestEnvironment.h"

namespace proceduraltest
{
using ProceduralSystemTest = ProceduralTest;

TEST_F(ProceduralSystemTest, StartingInstallsTheQueueIntoThePreloadStepAndStoppingRemovesIt)
{
    SetProceduralGenerationQueue(nullptr);
    InstallTextureSystem();
    ASSERT_TRUE(StartProceduralGeneration());
    ProceduralGenerationQueue* started = GetProceduralGenerationQueue();
    ASSERT_NE(nullptr, started);
    started->SetWaits(ProceduralGenerationQueue::Waits{ [] { std::this_thread::yield(); }, {} });
    BackgroundLoadingServices* services = GetBackgroundLoadingServices();
    ASSERT_NE(nullptr, services);
    EXPECT_FALSE(services->HasProceduralMaterialWork());

    // A material whose package holds no assembly: the worker takes it and fails to link it.
    ProceduralMaterial* material = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
    material->SetPackageID(Make<SubstanceArchive>()->GetInstanceID());
    material->GetTextureIDs().push_back(Make<ProceduralTexture>()->GetInstanceID());
    material->ResolveReferences(false);
    started->QueueLoading(*material);
    EXPECT_TRUE(services->HasProceduralMaterialWork());
    started->WaitForBatch(nullptr);
    EXPECT_FALSE(services->HasProceduralMaterialWork());
    EXPECT_TRUE(material->HasFlag(ProceduralMaterial::kFlagUnusable)); // an empty assembly does not link
    StopProceduralGeneration();
    EXPECT_EQ(nullptr, GetProceduralGenerationQueue());
    EXPECT_FALSE(services->HasProceduralMaterialWork());
    UninstallTextureSystem();
    SetProceduralGenerationQueue(queue.get());
}

TEST_F(ProceduralSystemTest, ReloadingAllTexturesRebuildsGeneratedProceduralTextures)
{
    SetProceduralMaterialReloadHook(ProceduralMaterial::ReloadAll);
    ProceduralMaterial* material = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
    material->SetPackageID(Make<SubstanceArchive>()->GetInstanceID());
    ProceduralTexture* texture = Make<ProceduralTexture>();
    texture->SetFormat(1);
    material->GetTextureIDs().push_back(texture->GetInstanceID());
    material->ResolveReferences(false);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    GeneratedImage image{ pixels.data(), 4, 4, 1 };
    texture->UploadGeneratedImage(image);
    // Nothing works the queue here: each wait drops what reached the pending list.
    onSleep = [&] { queue->RemovePending(queue->CopyPending()); };
    Texture::ReloadAll(true, true, false);
    EXPECT_EQ(TextureParameters(), texture->GetUploadedParameters());
    EXPECT_GE(sleeps, 1); // the rebuild asked for generation, and the reload waited for it
    SetProceduralMaterialReloadHook(nullptr);
}
} // namespace proceduraltest
