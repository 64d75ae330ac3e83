// The worker thread with the CPU kit: a material queued on the main thread is
// linked, generated and uploaded while a level load waits for its batch; image
// inputs reach the kit as pixels.

#include <cstring>
#include <thread>

#include "Platform/ProcTex/ProcTexAssembly.h"
#include "Runtime/Persistent/LoadProgress.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Procedural/ProceduralWorker.h"
#include "Runtime/Textures/Procedural/Tests/ProceduralTestEnvironment.h"
#include "Runtime/Textures/Texture2D.h"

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

namespace
{
// A 2 x 2 RGBA32 texture; pixels listed bottom row first, as textures store them.
Texture2D* TwoByTwo(Texture2D* texture, const uint8_t (&rgba)[4][4])
{
    EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    std::memcpy(texture->GetRawImageData(), rgba, sizeof(rgba));
    return texture;
}
} // namespace

TEST_F(ProceduralWorkerTest, ImageInputsReachTheKitAsPixelsTopRowFirst)
{
    // One output that samples the image input "pattern" (2).
    proctex::Assembly assembly;
    assembly.inputs.push_back({ 2, proctex::kInputImage, false, "pattern", { 0, 0, 0, 0 } });
    proctex::AssemblyOutput sampled;
    sampled.identifier = 12;
    sampled.colourInput = 2;
    assembly.outputs = { sampled };
    SubstanceArchive* package = Make<SubstanceArchive>();
    package->SetAssembly(proctex::WriteAssembly(assembly));

    const uint8_t first[4][4] = { { 10, 0, 0, 255 }, { 20, 0, 0, 255 }, { 30, 0, 0, 255 }, { 40, 0, 0, 255 } };
    const uint8_t second[4][4] = { { 0, 50, 0, 255 }, { 0, 60, 0, 255 }, { 0, 70, 0, 255 }, { 0, 80, 0, 255 } };
    Texture2D* firstImage = TwoByTwo(Make<Texture2D>(), first);
    Texture2D* secondImage = TwoByTwo(Make<Texture2D>(), second);
    ProceduralTexture* output = Make<ProceduralTexture>();
    output->SetSubstanceTextureUID(uint64_t(12) << 32);
    output->SetFormat(1); // RGBA32
    ProceduralMaterial* material = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
    material->SetPackageID(package->GetInstanceID());
    material->GetTextureIDs() = { output->GetInstanceID() };
    material->SetSize(2, 2);
    material->SetGenerateMipmaps(false);
    SubstanceInput pattern;
    pattern.name = "pattern";
    pattern.type = SubstanceInput::kTypeTexture;
    pattern.internalType = SubstanceInput::kInternalTypeImage;
    pattern.value.texture = firstImage->GetInstanceID();
    material->GetInputs().push_back(pattern);
    material->AwakeFromLoad(kDefaultAwakeFromLoad);

    ProceduralWorker worker(*queue);
    worker.RunOnce();
    queue->Update(false);
    ASSERT_NE(nullptr, material->IsLinked());
    auto uploads = UploadsOf(*output);
    ASSERT_EQ(2u, uploads.size()); // the placeholder, then the generated image
    // 4 x 4 output rows top-down: the texture's top row (its second stored row) first.
    auto red = [&](size_t upload, int x, int y) { return int(uploads[upload].data[size_t(y * 4 + x) * 4]); };
    ASSERT_EQ(size_t(4 * 4 * 4), uploads[1].data.size());
    EXPECT_EQ(30, red(1, 0, 0));
    EXPECT_EQ(40, red(1, 3, 1));
    EXPECT_EQ(10, red(1, 0, 2));
    EXPECT_EQ(20, red(1, 3, 3));

    // Another texture given with a generation request is the one read next.
    SubstanceValue value;
    value.texture = secondImage->GetInstanceID();
    queue->QueueInput(*material, "pattern", value);
    queue->QueueGeneration(*material);
    worker.RunOnce();
    queue->Update(false);
    uploads = UploadsOf(*output);
    ASSERT_EQ(3u, uploads.size());
    EXPECT_EQ(70, uploads[2].data[1]);
    EXPECT_EQ(60, uploads[2].data[size_t(3 * 4 + 3) * 4 + 1]);
    EXPECT_EQ(0, log.Count());
}
} // namespace proceduraltest
