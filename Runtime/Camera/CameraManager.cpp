/*
 * Keeps enabled cameras as instance IDs in two depth-sorted lists and renders each list in a pass
 * of its own. IDs are resolved to cameras at the moment of use, so a camera destroyed by a script
 * is skipped rather than reached through a stale pointer. While a pass runs, list changes are
 * queued, and the end of the pass replays them through the same add and remove methods. Each
 * non-stereo camera is culled into a shared output and then drawn from it. The manager itself is
 * one global object, created and destroyed explicitly.
 */
#include "Runtime/Camera/CameraManager.h"

#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Modules/ParticleServices.h"

namespace cameramanager_detail
{
CameraManager* g_CameraManager = nullptr;

// Returns null for an ID that no longer resolves or that belongs to an object of another class,
// which makes the cast below valid.
Camera* ResolveCamera(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->GetClassIDVirtual() == kCameraClassID ? static_cast<Camera*>(object) : nullptr;
}

void Erase(CameraManager::CameraList& list, int32_t instanceID)
{
    // Removes every copy of the ID and does nothing when it is absent, so callers need not test
    // membership first.
    list.remove(instanceID);
}

// Rendering flag 2: bind the target and set the viewport.
constexpr int kRenderSetTargetAndViewport = 2;
}  // namespace cameramanager_detail

using namespace cameramanager_detail;

// The output is allocated once and lives as long as the manager; the destructor must free it under
// the same memory label.
CameraManager::CameraManager() : m_ReusedOutput(NewObject<CameraCullOutput>(kMemRenderer)) {}

CameraManager::~CameraManager()
{
    GetRenderObjectBehaviourList().Clear();
    DeleteObject(m_ReusedOutput, kMemRenderer);
}

// Outside a pass this also repositions a camera: its old entry is erased from both lists, then it
// is inserted according to its current depth and target texture. Calling it twice therefore leaves
// one entry.
void CameraManager::AddCamera(Camera& camera)
{
    const int32_t id = camera.GetInstanceID();
    if (m_Rendering)
    {
        // Dropping the queued removal is what makes the later request win. The live lists stay
        // untouched because a pass is iterating over them.
        Erase(m_PendingRemovals, id);
        m_PendingAdditions.push_back(id);
        return;
    }
    Erase(m_PendingAdditions, id);
    Erase(m_PendingRemovals, id);
    Erase(m_OnscreenCameras, id);
    Erase(m_OffscreenCameras, id);

    CameraList& target = camera.GetTargetTexture() != nullptr ? m_OffscreenCameras : m_OnscreenCameras;
    // After every camera of equal depth: the first one deeper than the new camera comes after it.
    auto position = target.begin();
    // With depths 0, 1, 1, 3, a new camera of depth 1 stops at the 3 and lands after both 1s. IDs
    // that no longer resolve are stepped over, and if nothing is deeper the camera goes at the
    // end.
    for (; position != target.end(); ++position)
    {
        Camera* other = ResolveCamera(*position);
        if (other != nullptr && other->GetDepth() > camera.GetDepth())
            break;
    }
    target.insert(position, id);
}

void CameraManager::RemoveCamera(Camera& camera)
{
    RemoveCameraID(camera.GetInstanceID());
}

// Works from the ID alone because a queued removal may be replayed after the camera object has
// gone.
void CameraManager::RemoveCameraID(int32_t instanceID)
{
    Erase(m_PendingAdditions, instanceID);
    Erase(m_PendingRemovals, instanceID);
    if (m_Rendering)
        m_PendingRemovals.push_back(instanceID);
    else
    {
        Erase(m_OnscreenCameras, instanceID);
        Erase(m_OffscreenCameras, instanceID);
    }
    // The current camera must not keep naming the removed one, so it falls back to the front of
    // the on-screen list, or to 0 when that list is empty.
    if (m_CurrentCamera == instanceID)
        m_CurrentCamera = m_OnscreenCameras.empty() ? 0 : m_OnscreenCameras.front();
}

void CameraManager::RenderCamera(int32_t instanceID)
{
    Camera* camera = ResolveCamera(instanceID);
    // Set before the enabled test, so a disabled camera still becomes current although it is not
    // drawn; an unresolved ID leaves 0.
    m_CurrentCamera = camera != nullptr ? instanceID : 0;
    if (camera == nullptr || !camera->GetEnabled())
        return;
    // A nested render must not overwrite culling results that the outer camera has yet to draw
    // from, so it gets a local output.
    if (m_ReusedOutputInUse)
    {
        CameraCullOutput output;
        CullAndRender(instanceID, output);
        return;
    }
    m_ReusedOutputInUse = true;
    CullAndRender(instanceID, *m_ReusedOutput);
    // Released while still marked in use; the flag is cleared last, when the output is ready for
    // the next camera.
    m_ReusedOutput->Release();
    m_ReusedOutputInUse = false;
}

// The ID must resolve on entry, since the first lookup is used without a null test; RenderCamera
// has just checked it.
void CameraManager::CullAndRender(int32_t instanceID, CameraCullOutput& output)
{
    Camera* camera = ResolveCamera(instanceID);
    camera->Cull(output);
    // Scripts run by culling may have disabled or destroyed the camera.
    camera = ResolveCamera(instanceID);
    if (camera != nullptr && camera->GetEnabled())
        camera->Render(output, kRenderSetTargetAndViewport);
}

void CameraManager::RenderOffscreenCameras()
{
    m_Rendering = true;
    // Rendering to textures may change the recorded viewport, so the value from before the pass is
    // put back for later readers.
    const RectInt savedViewport = m_Viewport;
    for (int32_t instanceID : m_OffscreenCameras)
        RenderCamera(instanceID);
    m_Viewport = savedViewport;
    m_Rendering = false;
    ProcessPendingChanges();
}

void CameraManager::RenderOnscreenCameras()
{
    m_Rendering = true;
    RendererScene* scene = GetRendererScene();
    for (int32_t instanceID : m_OnscreenCameras)
    {
        if (scene != nullptr)
            scene->BeginCameraRender();
        Camera* camera = ResolveCamera(instanceID);
        if (camera != nullptr && camera->GetEnabled() && camera->GetStereoEnabled())
        {
            // The stereo path bypasses RenderCamera, so it has to record the current camera
            // itself.
            m_CurrentCamera = instanceID;
            camera->RenderStereo(kRenderSetTargetAndViewport);
        }
        else
            RenderCamera(instanceID);
        if (scene != nullptr)
            scene->EndCameraRender();
    }
    // Must be cleared before the replay, otherwise AddCamera and RemoveCameraID would only queue
    // the same requests again.
    m_Rendering = false;
    ProcessPendingChanges();
}

void CameraManager::ProcessPendingChanges()
{
    CameraList removals;
    // The queue is swapped into a local list because RemoveCameraID erases from the member queue,
    // which would invalidate the iterator of a loop walking it. The additions below need the same
    // treatment.
    removals.swap(m_PendingRemovals);
    for (int32_t instanceID : removals)
        RemoveCameraID(instanceID);
    CameraList additions;
    additions.swap(m_PendingAdditions);
    for (int32_t instanceID : additions)
        if (Camera* camera = ResolveCamera(instanceID))
            AddCamera(*camera);
}

void CameraManager::UpdateRendererRegistrations()
{
    if (ParticleServices* particles = GetParticleServices())
        particles->SyncJobs();
    Renderer::ProcessPendingRegistrations();
}

Camera* CameraManager::GetCurrentCamera() const
{
    return ResolveCamera(m_CurrentCamera);
}

void CameraManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

void CameraManager::SetWindowRect(const Rectf& rect)
{
    // Stored before the notifications, so a camera that asks for the window rectangle while
    // responding reads the new one.
    m_WindowRect = rect;
    for (int32_t instanceID : m_OnscreenCameras)
        if (Camera* camera = ResolveCamera(instanceID))
            camera->WindowSizeChanged();
}

// The pointer is stored without taking ownership. Adding the same renderable twice creates two
// entries.
void CameraManager::AddCustomRenderable(CustomRenderable* renderable, int32_t queue)
{
    m_CustomRenderables.insert(std::make_pair(queue, renderable));
}

void CameraManager::RemoveCustomRenderable(CustomRenderable* renderable)
{
    // The map is keyed by queue, so finding a renderable takes a full scan. Erasing returns the
    // next iterator, which keeps the walk valid.
    for (auto it = m_CustomRenderables.begin(); it != m_CustomRenderables.end();)
    {
        if (it->second == renderable)
            it = m_CustomRenderables.erase(it);
        else
            ++it;
    }
}

void CameraManager::InvokeOnRenderObject()
{
    BehaviourList& list = GetRenderObjectBehaviourList();
    if (list.IsEmpty())
        return;
    // Each behaviour goes back to the manager's list before it is called, so that one that
    // unlinks or destroys itself (or another) leaves the walk intact.
    BehaviourList pending;
    // Emptying the shared list first bounds the walk: a behaviour that joins that list during a
    // callback waits for the next invocation. For A, B, C, each moves back before its call, so the
    // original order is restored.
    pending.Splice(list);
    while (!pending.IsEmpty())
    {
        BehaviourListNode& node = *pending.First();
        list.PushBack(node);
        static_cast<MonoBehaviour*>(node.owner)->RenderObjectCallback();
    }
}

CameraManager* GetCameraManager()
{
    return g_CameraManager;
}

void CreateCameraManager()
{
    if (g_CameraManager != nullptr)
        return;
    // Construction into a labelled block is why DestroyCameraManager calls the destructor by hand
    // and then frees with the same label.
    void* block = AllocateWithLabel(sizeof(CameraManager), alignof(CameraManager), kMemRenderer);
    g_CameraManager = new (block) CameraManager();
}

void DestroyCameraManager()
{
    if (g_CameraManager == nullptr)
        return;
    g_CameraManager->~CameraManager();
    FreeWithLabel(g_CameraManager, kMemRenderer);
    // Cleared last, so the global still points to the manager while its destructor runs;
    // afterwards a new one can be created.
    g_CameraManager = nullptr;
}
