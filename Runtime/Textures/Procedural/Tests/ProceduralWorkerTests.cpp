// The worker thread with the CPU kit: a material queued on the main thread is
// linked, generated and uploaded while a level load waits for its batch.

#include <cstring>
#include <thread>

#include "Platform/ProcTex/ProcTexAssembly.h"
#include "Runtime/Persistent/LoadProgress.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Procedural/ProceduralWorker.h"
#include "Runtime/Textures/Procedural/Tests/ProceduralTestEnvironment.h"

namespace proceduraltest
{
using ProceduralWorkerTest = ProceduralTest;

TEST_F(ProceduralWorkerTest, GeneratesAndUploadsTheOutputsOfAQueuedMaterial)
{
    queue->SetWaits(ProceduralGenerationQueue::Waits{ [] { std::this_thread::yield(); }, {} });
    SubstanceArchive* package = Make<SubstanceArchive>();
    package->SetAssembly(CheckerAndGradient());
    ProceduralTexture* checker = Make<ProceduralTexture>();
    checker->SetSubstanceTextureUID(uint64_t(10) << 32);
    checker->SetFormat(1); // RGBA32
    ProceduralTexture* gradient = Make<ProceduralTexture>();
    gradient->SetSubstanceTextureUID(uint64_t(11) << 32);
    gradient->SetFormat(0); // PVRTC
    ProceduralMaterial* material = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
    material->SetPackageID(package->GetInstanceID());
    material->GetTextureIDs() = { checker->GetInstanceID(), gradient->GetInstanceID() };
    material->SetSize(6, 6);
    material->SetGenerateMipmaps(false);
    SubstanceInput scale;
    scale.name = "scale";
    material->GetInputs().push_back(scale);
    material->AwakeFromLoad(kDefaultAwakeFromLoad); // behaviour 1: generation asked for

    ProceduralWorker worker(*queue);
    ASSERT_TRUE(worker.Start());
    LoadProgress progress;
    queue->WaitForBatch(&progress);
    worker.Stop();

    ASSERT_NE(nullptr, material->IsLinked()) << (log.Count() ? log.Messages()[0] : "");
    EXPECT_EQ(0u, material->GetInputs()[0].internalIndex); // found by identifier discovery
    const auto checkerUploads = UploadsOf(*checker);
    ASSERT_EQ(2u, checkerUploads.size()); // the placeholder, then the generated image
    const RecordingGfxDevice::Call& image = checkerUploads[1];
    EXPECT_EQ(64, image.ints[3]);
    EXPECT_EQ(kTexFormatRGBA32, image.ints[5]);
    EXPECT_EQ(64 * 64 * 4, image.ints[2]);
    ASSERT_EQ(size_t(64 * 64 * 4), image.data.size());
    EXPECT_EQ(0, image.data[0]);        // black cell at the top-left
    EXPECT_EQ(255, image.data[16 * 4]); // white cell beside it
    const auto gradientUploads = UploadsOf(*gradient);
    ASSERT_EQ(2u, gradientUploads.size());
    EXPECT_EQ(kTexFormatPVRTC_RGBA4, gradientUploads[1].ints[5]);
    EXPECT_EQ(int(ComputeMipmapSize(64, 64, kTexFormatPVRTC_RGBA4, 1)), gradientUploads[1].ints[2]);
    EXPECT_EQ(ProceduralTexture::kGeneratedUploaded, gradient->GetUploadState());
    EXPECT_TRUE(queue->IsIdle());
}
} // namespace proceduraltest
