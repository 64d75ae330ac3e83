// Loads a small level whose camera, renderers and scene settings come from
// arbitrary bytes (the occlusion data goes to the scripted occlusion runtime,
// which reads its object and gate tables from those bytes), rebuilds the
// occlusion part of the renderer scene and culls one frame. Any crash,
// sanitizer report, a scene node whose renderer does not know its handle, or a
// camera called valid to render with a matrix that is not finite is a finding.
//
// Input: byte 0 gives the renderer count (low 3 bits); then, each behind a
// 16-bit little-endian length, the camera's stored fields, the stored fields of
// each renderer and the scene settings' stored fields. Table entries 0 to 7
// stand for the renderers of the level.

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
#include "Runtime/Camera/SceneSettings.h"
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
#include "TestSupport/Occlusion/ScriptedOcclusionRuntime.h"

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

ScriptedOcclusionRuntime* Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterCameraClasses();
    RegisterClassCallbacks(kFuzzRendererClassID, RegisterFuzzRenderer, nullptr, nullptr, nullptr);
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    static ScriptedOcclusionRuntime runtime;
    runtime.tablesFromBytes = true;
    SetOcclusionRuntime(&runtime);
    return &runtime;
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

void CheckSceneHandles()
{
    RendererScene& scene = *GetRendererScene();
    for (int i = 0; i < scene.GetNodeCount(); ++i)
    {
        BaseRenderer* renderer = scene.GetNode(i).renderer;
        if (renderer != nullptr && static_cast<Renderer*>(renderer)->GetSceneHandle() != i)
            __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScriptedOcclusionRuntime* runtime = Start();
    (void)runtime;
    if (size == 0)
        return 0;
    const int rendererCount = data[0] & (kMaxRenderers - 1);
    ++data;
    --size;

    std::vector<GameObject*> gameObjects;
    GameObject& eye = CreateGameObjectWithComponents("eye", {"Transform", "Camera"});
    gameObjects.push_back(&eye);
    auto& camera = *static_cast<Camera*>(eye.QueryComponentExactClass(kCameraClassID));
    ReadFields(camera, NextSection(data, size));
    camera.AwakeFromLoad(kCreatedAwakeFromLoad);

    std::vector<int32_t> rendererIDs;
    for (int i = 0; i < rendererCount; ++i)
    {
        GameObject& gameObject = CreateGameObjectWithComponents("renderer", {"Transform"});
        gameObjects.push_back(&gameObject);
        static_cast<Transform*>(gameObject.QueryTransform())->SetPosition(Vector3f(0, 0, 2.0f * (i + 1)));
        Component* renderer = AddComponent(gameObject, kFuzzRendererClassID, nullptr, nullptr);
        ReadFields(*renderer, NextSection(data, size));
        renderer->AwakeFromLoad(kCreatedAwakeFromLoad);
        rendererIDs.push_back(renderer->GetInstanceID());
    }

    auto* settings = static_cast<SceneSettings*>(CreateManagerFromCode(kSceneSettingsClassID));
    SetManagerInContext(ManagerContext::kSceneSettings, settings);
    ReadFields(*settings, NextSection(data, size));
    for (int32_t& entry : settings->GetRendererTable())
        if (entry >= 0 && entry < rendererCount)
            entry = rendererIDs[static_cast<size_t>(entry)];
    settings->AwakeFromLoad(kCreatedAwakeFromLoad);

    CameraManager& cameras = *GetCameraManager();
    GetRendererScene()->NotifyInvisible();
    cameras.UpdateRendererRegistrations();
    CheckSceneHandles();
    cameras.RenderOnscreenCameras();
    CheckSceneHandles();
    if (camera.IsValidToRender() && !IsFinite(camera.GetWorldToClipMatrix()))
        __builtin_trap();

    DestroySingleObject(settings);
    SetManagerInContext(ManagerContext::kSceneSettings, nullptr);
    for (GameObject* gameObject : gameObjects)
        DestroyObjectHighLevel(gameObject, false);
    Renderer::ProcessPendingRegistrations();
    return 0;
}
