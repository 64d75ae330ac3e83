// Loads a small level whose render settings, camera, material, renderers and
// sprite renderers come from arbitrary bytes and renders one frame of it
// through the camera render step and the forward loop on the recording device.
// Any crash, sanitizer report, a world, view or projection matrix handed to the
// device that is not finite, or a chunk of the dynamic vertex buffer released
// with more than it was given or with an index past its vertices is a finding.
//
// Input: byte 0 gives the renderer count (bits 0-2) and the sprite renderer
// count (bits 3-5); then, each behind a 16-bit little-endian length, the
// camera's stored fields, the material's stored fields, the stored fields of
// each renderer, the render settings' stored fields, the sprite's stored fields
// and those of each sprite renderer. Material slots, the skybox material and the
// sprite references that name nothing loaded stay unresolved; references 1 and
// 2 stand for the level's material (or its sprite, for a sprite renderer's
// sprite) and a sprite's texture reference 1 or 2 for the level's texture. An
// empty sprite section keeps the level's unit quad.

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"
#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
constexpr int kFuzzRendererClassID = 184;
constexpr int kMaxRenderers = 8;
constexpr int kMaxSpriteRenderers = 8;

// Grants every chunk and checks what is released into it: no more vertices or
// indices than asked for, and no index past the vertices written.
class CheckingVBO final : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override
    {
        m_MaxVertices = maxVertices != 0 ? maxVertices : 8;
        m_MaxIndices = maxIndices;
        m_Mode = renderMode;
        m_Vertices.assign(size_t(m_MaxVertices) * DefaultVertexStride(channelMask), 0);
        m_Indices.assign(maxIndices, 0);
        *outVertices = m_Vertices.data();
        *outIndices = m_Indices.data();
        return true;
    }
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        if (vertexCount > m_MaxVertices || indexCount > m_MaxIndices)
            __builtin_trap();
        const bool indexed = m_Mode != kDrawTriangleStrip && m_Mode != kDrawQuads;
        for (uint32_t i = 0; indexed && i < indexCount; ++i)
            if (m_Indices[i] >= vertexCount)
                __builtin_trap();
    }
    void DrawChunk(const VertexChannelBinding&) override {}

private:
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    uint32_t m_MaxVertices = 0, m_MaxIndices = 0;
    int m_Mode = 0;
};

class CheckingDevice final : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    CheckingVBO vbo;
};

class FuzzRenderer : public Renderer
{
public:
    explicit FuzzRenderer(MemoryLabel label) : Renderer(kRendererTypeMesh, label) {}
    int GetClassIDVirtual() const override { return kFuzzRendererClassID; }
    void Render(int, const VertexChannelBinding&) override {}
    void UpdateLocalAABB() override { m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)); }
};

void RegisterFuzzRenderer()
{
    RegisterBaseClassIfMissing(kRendererClassID);
    Object::RegisterClass(kFuzzRendererClassID, kRendererClassID, "FuzzRenderer", sizeof(FuzzRenderer),
                          ProduceObject<FuzzRenderer>, false);
}

int Quiet(int, const char*, va_list)
{
    return 0;
}

const char* const kShaderText = R"(Shader "Fuzz/Flat" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
    SubShader { Pass { Lighting Off Color [_Color] } Pass { Blend SrcAlpha OneMinusSrcAlpha Color [_Color] } }
})";

RecordingGfxDevice* Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterCameraClasses();
    RegisterTextureClasses();
    RegisterShaderAndMaterialClasses();
    RegisterRenderSettingsClass();
    RegisterSpriteRendererClass();
    RegisterClassCallbacks(kFuzzRendererClassID, RegisterFuzzRenderer, nullptr, nullptr, nullptr);
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    static CheckingDevice device;
    GetDeviceCaps().hasFixedFunction = true;
    device.SetRenderer(kGfxRendererOpenGLES20);
    SetGfxDevice(&device);
    InitializeShaderRuntime();
    SetCameraRenderStep(RenderCamera);
    return &device;
}

// The next length-prefixed section of the input (empty when the input is used up).
std::vector<uint8_t> NextSection(const uint8_t*& data, size_t& size)
{
    if (size < 2)
    {
        size = 0;
        return {};
    }
    size_t length = data[0] | (static_cast<size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    if (length > size)
        length = size;
    std::vector<uint8_t> section(data, data + length);
    data += length;
    size -= length;
    return section;
}

// Reads the bytes in place of the object's stored fields, as a copy does (no game-object link).
void ReadFields(Object& object, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(kCloneTransferFlag);
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
}

// References 1 and 2 of a stored field stand for the level's object.
int32_t LevelReference(int32_t stored, int32_t levelObject)
{
    return stored == 1 || stored == 2 ? levelObject : stored;
}

Texture2D* MakeTexture()
{
    auto* texture = static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
    texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0);
    texture->AwakeFromLoad(kCreatedAwakeFromLoad);
    return texture;
}

// A unit quad on the texture, its coordinates from its positions.
Sprite* MakeSprite(const Texture2D& texture)
{
    auto* sprite = static_cast<Sprite*>(Object::CreateByClassID(kSpriteClassID, 0, kMemDefault, kCreateObjectDefault));
    SpriteRenderData& data = sprite->GetRenderData();
    data.texture = texture.GetInstanceID();
    data.vertices.resize(4);
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i)
        data.vertices[size_t(i)].pos = Vector3f(corners[i][0], corners[i][1], 0);
    data.indices = {0, 1, 2, 0, 2, 3};
    data.settingsRaw = kSpriteUVsFromPositions;
    data.uvTransform = Vector4f(2, 1, 2, 1);
    data.uvsDirty = true;
    return sprite;
}

bool IsFinite(const Matrix4x4f& matrix)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(matrix[i]))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingGfxDevice* device = Start();
    static Shader* shader = []
    {
        Shader* made = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        made->SetScript(kShaderText);
        return made;
    }();
    if (size == 0)
        return 0;
    const int rendererCount = data[0] & (kMaxRenderers - 1);
    const int spriteRendererCount = (data[0] >> 3) & (kMaxSpriteRenderers - 1);
    ++data;
    --size;
    device->calls.clear();

    std::vector<GameObject*> gameObjects;
    GameObject& eye = CreateGameObjectWithComponents("eye", {"Transform", "Camera"});
    gameObjects.push_back(&eye);
    auto& camera = *static_cast<Camera*>(eye.QueryComponentExactClass(kCameraClassID));
    ReadFields(camera, NextSection(data, size));
    camera.AwakeFromLoad(kCreatedAwakeFromLoad);

    Material* material = Material::CreateMaterial(*shader, 0);
    ReadFields(*material, NextSection(data, size));
    material->SetShader(shader);
    material->AwakeFromLoad(kCreatedAwakeFromLoad);

    for (int i = 0; i < rendererCount; ++i)
    {
        GameObject& gameObject = CreateGameObjectWithComponents("renderer", {"Transform"});
        gameObjects.push_back(&gameObject);
        static_cast<Transform*>(gameObject.QueryTransform())->SetPosition(Vector3f(0, 0, 2.0f * (i + 1)));
        auto* renderer = static_cast<Renderer*>(AddComponent(gameObject, kFuzzRendererClassID, nullptr, nullptr));
        ReadFields(*renderer, NextSection(data, size));
        for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            renderer->SetMaterial(LevelReference(renderer->GetMaterial(slot), material->GetInstanceID()), slot);
        renderer->AwakeFromLoad(kCreatedAwakeFromLoad);
    }

    Object* settingsObject = CreateManagerFromCode(kRenderSettingsClassID);
    auto& settings = *static_cast<RenderSettings*>(settingsObject);
    ReadFields(settings, NextSection(data, size));
    settings.SetSkyboxMaterial(LevelReference(settings.GetSkyboxMaterial(), material->GetInstanceID()));
    SetManagerInContext(ManagerContext::kRenderSettings, settingsObject);
    settings.AwakeFromLoad(kCreatedAwakeFromLoad);

    Texture2D* texture = MakeTexture();
    Sprite* sprite = MakeSprite(*texture);
    const std::vector<uint8_t> spriteFields = NextSection(data, size);
    if (!spriteFields.empty())
    {
        ReadFields(*sprite, spriteFields);
        SpriteRenderData& spriteData = sprite->GetRenderData();
        spriteData.texture = LevelReference(spriteData.texture, texture->GetInstanceID());
    }
    sprite->AwakeFromLoad(kCreatedAwakeFromLoad);
    for (int i = 0; i < spriteRendererCount; ++i)
    {
        GameObject& gameObject = CreateGameObjectWithComponents("sprite", {"Transform"});
        gameObjects.push_back(&gameObject);
        static_cast<Transform*>(gameObject.QueryTransform())->SetPosition(Vector3f(0.5f * i, 0, 3.0f));
        auto* renderer = static_cast<SpriteRenderer*>(AddComponent(gameObject, kSpriteRendererClassID, nullptr, nullptr));
        ReadFields(*renderer, NextSection(data, size));
        for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            renderer->SetMaterial(LevelReference(renderer->GetMaterial(slot), material->GetInstanceID()), slot);
        renderer->SetSprite(LevelReference(renderer->GetSpriteID(), sprite->GetInstanceID()));
        renderer->AwakeFromLoad(kCreatedAwakeFromLoad);
    }

    CameraManager& cameras = *GetCameraManager();
    GetRendererScene()->NotifyInvisible();
    cameras.UpdateRendererRegistrations();
    cameras.RenderOnscreenCameras();
    for (const char* name : {"SetWorldMatrix", "SetViewMatrix", "SetProjectionMatrix"})
        for (const RecordingGfxDevice::Call& call : device->CallsNamed(name))
            if (!IsFinite(call.matrix))
                __builtin_trap();

    for (GameObject* gameObject : gameObjects)
        DestroyObjectHighLevel(gameObject, false);
    Renderer::ProcessPendingRegistrations();
    DestroySingleObject(sprite);
    DestroySingleObject(texture);
    DestroySingleObject(material);
    SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
    DestroySingleObject(settingsObject);
    return 0;
}
