// A level whose data holds a procedural material, compiled by the scene compiler and loaded by the
// player through the preload operation: the load waits for the material's batch, and the level
// starts with the generated images on the device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/ProcTex/ProcTexAssembly.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Persistent/LoadProgress.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "Runtime/Player/Tests/PlayerTestHarness.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralSystem.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/TextureSystem.h"

using namespace playertest;

namespace proceduralleveltests_detail
{
// The player's procedural steps over the running queue; the rest is recorded as before.
class ProceduralRendering : public RecordingRendering
{
public:
    void UpdateProceduralMaterials() override
    {
        RecordingRendering::UpdateProceduralMaterials();
        if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
            queue->Update(false);
    }
    void BeginProceduralMaterialLoad() override
    {
        if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
            ++queue->batchNumber;
    }
    void WaitForProceduralMaterials(LoadProgress* progress) override
    {
        if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
            queue->WaitForBatch(progress);
    }
};

void RegisterProceduralLevelClasses()
{
    RegisterTextureClasses();
    RegisterShaderAndMaterialClasses();
    RegisterProceduralClasses();
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char digits[3];
    for (uint8_t byte : bytes)
    {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// A checker of 4 cells (output 10), black at the top left.
std::vector<uint8_t> CheckerAssembly()
{
    proctex::Assembly assembly;
    proctex::AssemblyOutput checker;
    checker.identifier = 10;
    checker.generator = proctex::kGeneratorChecker;
    checker.cells = 4;
    assembly.outputs = {checker};
    return proctex::WriteAssembly(assembly);
}

class ProceduralLevelTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        RegisterProceduralLevelClasses();
        // Level 1 holds the package, the material (generated at load) and its one output, 64 x 64 RGBA32,
        // and an object that keeps the material in use.
        CompileDataFolder(R"({
          "mainData": {"name": "Main", "objects": [)" + GlobalManagerObjects() + R"(]},
          "levels": [{"name": "Rock", "objects": [
            {"class": "SubstanceArchive", "id": "package",
             "fields": {"m_Name": "Rocks", "m_PackageData": ")" + Hex(CheckerAssembly()) + R"("}},
            {"class": "ProceduralTexture", "id": "checker",
             "fields": {"m_Name": "Rock_Checker", "m_SubstanceMaterial": {"ref": "material"},
                        "m_SubstanceTextureUID": 42949672960, "Format": 1}},
            {"class": "ProceduralMaterial", "id": "material",
             "fields": {"m_Name": "Rock", "m_SubstancePackage": {"ref": "package"}, "m_LoadingBehavior": 1,
                        "m_Width": 6, "m_Height": 6, "m_GenerateMipmaps": false,
                        "m_Textures": [{"ref": "checker"}]}}],
            "gameObjects": [{"name": "Boulder", "components": [
              {"class": "ProbeBehaviour", "fields": {"m_Probe": 40, "m_Reference": {"ref": "material"}}}]}]}]})");
        RegisterProceduralLevelClasses();
        InstallTextureSystem();
        ASSERT_TRUE(StartProceduralGeneration());
        ASSERT_TRUE(StartPlayer());
        SetRenderingServices(&m_Rendering);
    }

    void TearDown() override
    {
        if (m_Started)
            ShutDown();
        SetRenderingServices(&m_Services.rendering);
        StopProceduralGeneration();
        UninstallTextureSystem();
    }

    ProceduralRendering m_Rendering;
};

TEST_F(ProceduralLevelTest, TheLoadWaitsForTheBatchAndTheLevelStartsWithItsGeneratedImages)
{
    PreloadLevelOperation* operation = QueueLevelLoad("Rock", -1, false, false);
    ASSERT_NE(operation, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!operation->IsComplete() && std::chrono::steady_clock::now() < deadline)
        RunFrames(1);
    ASSERT_TRUE(operation->IsComplete());
    operation->Release();
    EXPECT_EQ(GetLoadedLevelName(), "Rock");

    std::vector<Object*> textures;
    Object::FindObjectsOfType(ProceduralTexture::kClassID, &textures, false);
    ASSERT_EQ(textures.size(), 1u);
    const ProceduralTexture& checker = *static_cast<ProceduralTexture*>(textures[0]);
    // Generated by the worker during the load, integrated before the level ran.
    EXPECT_EQ(checker.GetUploadState(), ProceduralTexture::kGeneratedUploaded);
    EXPECT_EQ(checker.GetUploadedParameters().width, 64);
    EXPECT_EQ(checker.GetUploadedParameters().height, 64);
    std::vector<Object*> materials;
    Object::FindObjectsOfType(ProceduralMaterial::kClassID, &materials, false);
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_NE(static_cast<ProceduralMaterial*>(materials[0])->IsLinked(), nullptr);
    ASSERT_NE(GetProceduralGenerationQueue(), nullptr);
    EXPECT_TRUE(GetProceduralGenerationQueue()->IsIdle());
}
}  // namespace proceduralleveltests_detail
