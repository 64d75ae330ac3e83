/*
 * Builds and tears down a small engine around a recording graphics device, so that terrain code
 * can be culled and drawn in a test program. StartTerrainWorld does the once-per-program class
 * registration; the TerrainWorld constructor then fills the engine's globals (device,
 * capabilities, shader keywords, managers, physics factories) and the destructor empties or
 * restores them. Because those globals are shared, two worlds must not overlap in time. MakeCamera
 * supplies the camera that CullAndDraw takes through terrain culling and then a plain loop over
 * renderers, materials and passes.
 */
#include "TestSupport/Terrain/TerrainWorld.h"

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/RenderLoop/PlayerRendering.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
// One pass that writes magenta, red and blue full and green zero, with no properties or textures
// to set up.
const char kErrorShaderText[] = "Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { Color (1, 0, 1, 1) } } }";
}

// Calls after the first return at once and ignore registerMore. A program with further classes
// must therefore make its own call before it builds a TerrainWorld, whose constructor calls this
// with no argument.
void StartTerrainWorld(void (*registerMore)())
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterSettingsClasses();
    RegisterPlayerRenderingClasses();
    RegisterPhysicsClasses();
    RegisterTerrainModuleClasses();
    // Ahead of the register callbacks and the class ID set-up, so further classes go through the
    // same steps as the engine's own.
    if (registerMore != nullptr)
        registerMore();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    // Start-up makes the kit with whatever factory is installed; each world makes its own.
    physics3d::SetPhysicsSDKFactory(physics3d::FakePhysicsSDK::Create);
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    // Undoes the physics set-up made with the fake factory above, so the constructor's
    // InitializeClass can run again with the factory that world chooses.
    PhysicsManager::CleanupClass();
    physics3d::SetPhysicsSDKFactory(nullptr);
}

TerrainWorld::TerrainWorld(bool bullet)
{
    StartTerrainWorld();
    // Saved before the next line changes them; the destructor writes this copy back.
    m_SavedCaps = GetDeviceCaps();
    GetDeviceCaps().hasFixedFunction = true;
    device.SetRenderer(kGfxRendererOpenGLES20);
    SetGfxDevice(&device);
    // The keywords are global, so any left enabled by an earlier world would carry over into this
    // one.
    GetGlobalShaderKeywords() = ShaderKeywordSet();
    InitializeShaderRuntime();
    Shader* errorShader = CreateShaderFromText(kErrorShaderText);
    // IDs are kept instead of pointers, so the destructor can look each shader up and pass over
    // one that is already gone.
    m_Shaders.push_back(errorShader->GetInstanceID());
    AdoptErrorShader(errorShader);
    mapper = static_cast<ScriptMapper*>(CreateManagerFromCode(kScriptMapperClassID));
    SetManagerInContext(ManagerContext::kScriptMapper, mapper);
    // Dependencies first: the splat and tree shaders name them.
    std::vector<std::string> names = {"Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                                      "Hidden/TerrainEngine/BillboardTree"};
    for (const std::string& name : proceduralterrain::TerrainShaderNames())
        names.push_back(name);
    // A name that occurs in both lists gets one shader: the second time round FindShader finds the
    // first and the loop moves on.
    for (const std::string& name : names)
        if (mapper->FindShader(name) == nullptr)
        {
            Shader* shader = CreateTerrainTestShader(name);
            m_Shaders.push_back(shader->GetInstanceID());
            mapper->AddShader(shader, name);
        }
    // Both factories must be in place before InitializeClass, and both follow the same flag, so
    // the SDK and the cooking come from the same implementation.
    physics3d::SetPhysicsSDKFactory(bullet ? physics3d::CreateBulletPhysicsSDK : physics3d::FakePhysicsSDK::Create);
    physics3d::SetCookingFactory(bullet ? physics3d::CreateBulletCooking : physics3d::FakeCooking::Create);
    PhysicsManager::InitializeClass();
    physics = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
    SetManagerInContext(ManagerContext::kPhysicsManager, physics);
}

// Whatever the engine reaches through a global is taken out of it before the object behind it is
// destroyed. The physics manager goes before the class clean-up, and the factories are reset after
// that.
TerrainWorld::~TerrainWorld()
{
    // The current camera may be one from MakeCamera, whose game object belongs to the caller, so
    // the camera manager must not keep pointing at it.
    if (CameraManager* cameras = GetCameraManager())
        cameras->SetCurrentCamera(nullptr);
    SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
    SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
    DestroySingleObject(mapper);
    DestroySingleObject(physics);
    PhysicsManager::CleanupClass();
    physics3d::SetPhysicsSDKFactory(nullptr);
    physics3d::SetCookingFactory(nullptr);
    // Newest first, so the terrain shaders go before the dependencies they name and the error
    // shader, created first, goes last.
    for (auto it = m_Shaders.rbegin(); it != m_Shaders.rend(); ++it)
        if (Object* shader = Object::IDToPointer(*it))
            DestroySingleObject(shader);
    Tintforge::TakeShadersDrawnWithErrorShader();
    // The pointer is fetched and the global cleared before the delete, so the global never refers
    // to freed memory.
    Tintforge::IntShader* defaultShader = Tintforge::GetErrorShaderRuntime();
    Tintforge::SetErrorShaderRuntime(nullptr);
    delete defaultShader;
    AdoptErrorShader(nullptr);
    // The device is a member of this object and dies with it, so the engine must let go of it
    // here.
    SetGfxDevice(nullptr);
    GetDeviceCaps() = m_SavedCaps;
}

// Null for a name that was not mapped, which is the result the constructor tests for before it
// adds a shader.
Shader* TerrainWorld::FindShader(const std::string& name) const
{
    return mapper->FindShader(name);
}

Camera& TerrainWorld::MakeCamera(const Vector3f& position, const Vector3f& eulerDegrees, bool orthographic, float size)
{
    GameObject& gameObject = CreateGameObjectWithComponents("Camera", {"Transform", "Camera"});
    Transform& transform = *static_cast<Transform*>(gameObject.QueryTransform());
    transform.SetPosition(position);
    transform.SetRotation(eulerDegrees);
    Camera& camera = *static_cast<Camera*>(gameObject.QueryComponentExactClass(kCameraClassID));
    camera.SetOrthographic(orthographic);
    camera.SetOrthographicSize(size);
    if (CameraManager* cameras = GetCameraManager())
    {
        // The window rectangle comes before WindowSizeChanged below, so the camera is told of the
        // change once the new size is in place.
        cameras->SetWindowRect(Rectf(0, 0, 640, 480));
        cameras->SetCurrentCamera(&camera);
    }
    camera.WindowSizeChanged();
    return camera;
}

int TerrainWorld::CullAndDraw(Camera& camera)
{
    if (CameraManager* cameras = GetCameraManager())
        cameras->SetCurrentCamera(&camera);
    // A zero mask skips the terrain culling, so only renderers already in the queue are drawn from
    // it; trees are collected either way.
    if (camera.GetCullingMask() != 0)
        GetTerrainManager()->CullTerrains(camera.GetCullingMask());
    // The camera's own one-frame renderers (patches, details, billboards), then the full-detail trees
    // that scene culling collects.
    IntermediateRenderers& queued = camera.GetIntermediateRenderers();
    std::vector<BaseRenderer*> renderers;
    for (int i = 0; i < queued.GetRendererCount(); ++i)
        renderers.push_back(queued.GetNodes()[i].renderer);
    std::vector<SceneNode, LabelledStlAllocator<SceneNode, kMemDynamicArray>> trees;
    std::vector<AABB, LabelledStlAllocator<AABB, kMemDynamicArray>> treeBounds;
    GetTerrainManager()->CollectTreeCullingEntries(trees, treeBounds);
    for (const SceneNode& node : trees)
        renderers.push_back(node.renderer);
    int draws = 0;
    for (BaseRenderer* renderer : renderers)
    {
        if (renderer == nullptr)
            continue;
        for (int m = 0; m < renderer->GetMaterialCount(); ++m)
        {
            Object* object = Object::IDToPointer(renderer->GetMaterial(m));
            // A material slot may hold an ID with no object, or one of another class; such a slot
            // is skipped and adds no draws.
            if (object == nullptr || !object->IsDerivedFrom(kMaterialClassID))
                continue;
            Material* material = static_cast<Material*>(object);
            const int passes = material->GetPassCount();
            // A pass counts only when SetPass returns channels. Two materials of one and two
            // passes give 3 draws, or 2 if one of those passes returns null.
            for (int pass = 0; pass < passes; ++pass)
                if (const VertexChannelBinding* channels = material->SetPass(pass))
                {
                    renderer->Render(renderer->GetSubsetIndex(m), *channels);
                    ++draws;
                }
        }
    }
    // Cleared only after drawing, since the list above holds plain pointers to the queued
    // renderers.
    queued.Clear(0);
    return draws;
}
}  // namespace terraintest
