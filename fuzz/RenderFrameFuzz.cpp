// Loads a small level whose camera, material and renderers come from
// arbitrary bytes and renders one frame of it through the camera render step
// and the forward loop on the recording device. Any crash, sanitizer report,
// or a world, view or projection matrix handed to the device that is not
// finite is a finding.
//
// Input: byte 0 gives the renderer count (low 3 bits); then, each behind a
// 16-bit little-endian length, the camera's stored fields, the material's
// stored fields and the stored fields of each renderer. Material slots that
// name nothing loaded draw with the default material; slot references 1 and 2
// stand for the level's material.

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
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
constexpr int kFuzzRendererClassID = 184;
constexpr int kMaxRenderers = 8;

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
    RegisterClassCallbacks(kFuzzRendererClassID, RegisterFuzzRenderer, nullptr, nullptr, nullptr);
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    static RecordingGfxDevice device;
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
        {
            const int32_t stored = renderer->GetMaterial(slot);
            if (stored == 1 || stored == 2)
                renderer->SetMaterial(material->GetInstanceID(), slot);
        }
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

    DestroySingleObject(material);
    for (GameObject* gameObject : gameObjects)
        DestroyObjectHighLevel(gameObject, false);
    Renderer::ProcessPendingRegistrations();
    return 0;
}
