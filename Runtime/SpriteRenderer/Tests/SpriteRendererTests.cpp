// Sprite renderers: batches of at most 2048 indices (a larger sprite alone),
// the tint packed in the project's colour space, and the texture properties of
// the own block.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Batching/BatchInstance.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Notes the index count of every dynamic batch begun.
class BatchCountingDevice : public RecordingGfxDevice
{
public:
    void BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask, uint32_t maxVertices,
                              uint32_t maxIndices, int primitiveType) override
    {
        // maxIndices is the size requested for the whole run, so two sprites of 1024 indices show
        // up as a single 2048.
        batchIndexCounts.push_back(maxIndices);
        RecordingGfxDevice::BeginDynamicBatching(channels, channelMask, maxVertices, maxIndices, primitiveType);
    }
    std::vector<uint32_t> batchIndexCounts;
};

// Runs each test against a recording device and undoes the global state it touches: the current
// device, the player settings manager and the device caps. Sprites and renderers made by
// MakeSpriteRenderer live until TearDown.
class SpriteRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The static's initialiser runs in the first SetUp only, so registration happens once per
        // process however many tests follow.
        static bool started = []
        {
            SetMainThreadID();
            // A type record for the player settings class means that other code in the process has
            // registered these groups already. The registrations after the block are not guarded
            // this way.
            if (Object::GetTypeRecord(kPlayerSettingsClassID) == nullptr)
            {
                RegisterObjectModelClasses();
                RegisterSceneServiceClasses();
                RegisterSettingsClasses();
            }
            RegisterTextureClasses();
            RegisterShaderAndMaterialClasses();
            RegisterSpriteRendererClass();
            CallClassRegisterCallbacks();
            return true;
        }();
        (void)started;
        GetManagerContext().InitializeClassIDs();
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        // Renderers stand before the sprites in this list, so no renderer outlives the sprite it
        // refers to.
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        if (m_PlayerSettings != nullptr)
        {
            // The context lets go of the settings before they are destroyed and so is not left
            // with a dangling pointer.
            SetManagerInContext(ManagerContext::kPlayerSettings, nullptr);
            DestroySingleObject(m_PlayerSettings);
        }
        // The device is a member of the fixture and dies with it, so the global must stop pointing
        // at it first.
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
    }

    // A renderer showing a sprite of that many indices (and as many vertices, at most 3000).
    SpriteRenderer& MakeSpriteRenderer(size_t indexCount)
    {
        Sprite* sprite = static_cast<Sprite*>(Object::CreateByClassID(kSpriteClassID, 0, kMemDefault, kCreateObjectDefault));
        m_Objects.push_back(sprite);
        sprite->GetRenderData().vertices.resize(std::min<size_t>(indexCount, 3000));
        // Index 0 is valid for any sprite with at least one vertex; these tests care only about
        // the number of indices.
        sprite->GetRenderData().indices.assign(indexCount, 0);
        auto* renderer = static_cast<SpriteRenderer*>(
            Object::CreateByClassID(kSpriteRendererClassID, 0, kMemRenderer, kCreateObjectDefault));
        m_Objects.insert(m_Objects.begin(), renderer);
        renderer->SetSprite(sprite->GetInstanceID());
        return *renderer;
    }

    void UseLinearColorSpace()
    {
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().hasSRGB = true;
        m_PlayerSettings = CreateManagerFromCode(kPlayerSettingsClassID);
        static_cast<PlayerSettings*>(m_PlayerSettings)->m_ActiveColorSpace = 1;
        SetManagerInContext(ManagerContext::kPlayerSettings, m_PlayerSettings);
    }

    BatchCountingDevice device;

private:
    std::vector<Object*> m_Objects;
    Object* m_PlayerSettings = nullptr;
    // Taken when the fixture is built, so TearDown has caps to restore even after tests that leave
    // them alone.
    DeviceCaps m_SavedCaps = GetDeviceCaps();
};

TEST_F(SpriteRendererTest, BatchesHoldAtMost2048IndicesAndALargerSpriteGoesAlone)
{
    // The sizes probe the limit: 6 + 3000 exceeds 2048, 1024 + 1024 meets it exactly and must
    // still fit, and a third 1024 would make 3072.
    const std::vector<size_t> sizes = {6, 3000, 1024, 1024, 1024};
    std::vector<BatchInstance> instances;
    for (size_t size : sizes)
        instances.push_back(BatchInstance{Matrix4x4f(), &MakeSpriteRenderer(size), 0, 0});
    VertexChannelBinding channels;
    SpriteRenderer::RenderMultiple(instances.data(), instances.size(), channels);
    // The small sprite's run ends before the large one; two of 1024 share a batch, the third starts the next.
    EXPECT_EQ(device.batchIndexCounts, (std::vector<uint32_t>{6, 3000, 2048, 1024}));
}

TEST_F(SpriteRendererTest, TheTintIsPackedInTheProjectsColourSpace)
{
    SpriteRenderer& renderer = MakeSpriteRenderer(6);
    renderer.SetColor(ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    // 0.5 * 255 + 0.5 is 128, or 0x80, in each of the four bytes as long as no conversion applies.
    EXPECT_EQ(renderer.GetPackedColor(), 0x80808080u);
    UseLinearColorSpace();
    // 0.2140411 * 255 + 0.5 truncates to 55; alpha is not converted.
    EXPECT_EQ(renderer.GetPackedColor(), 0x80373737u);
    renderer.SetColor(ColorRGBA(2.0f, 0, 0, 1));
    EXPECT_EQ(renderer.GetPackedColor() & 0xFFu, 255u) << "above 1 clamps in the packing";
}

TEST_F(SpriteRendererTest, TheSpritesTextureSizeGoesIntoTheOwnBlock)
{
    // UpdateSpriteProperties is not called here: creating the renderer and giving it a sprite must
    // already have filled the block.
    SpriteRenderer& renderer = MakeSpriteRenderer(6);
    CustomPropertyBlock* block = renderer.GetCustomProperties();
    ASSERT_NE(block, nullptr);
    const float* texelSize = block->FindVector(Tintforge::GetPropertyID("_MainTex_TexelSize"));
    ASSERT_NE(texelSize, nullptr);
    EXPECT_EQ(texelSize[2], 0.0f) << "no texture: a zero size";
    EXPECT_NE(renderer.GetCustomPropertiesHash(), 0u);
    EXPECT_FALSE(renderer.GetCastShadows());
    EXPECT_EQ(renderer.GetRendererType(), kRendererTypeSprite);
}
}  // namespace
