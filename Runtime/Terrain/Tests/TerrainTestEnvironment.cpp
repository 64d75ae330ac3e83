/*
 * Builds a small engine around each terrain test and takes it apart again. SetUp installs the
 * device, shader runtime, script mapper and physics in order of dependency, and the Make and
 * Create helpers then add objects to that world. What the helpers make is remembered by instance
 * ID or handle, not by pointer, so a test may destroy things itself. TearDown goes the other way:
 * terrain instances first, then game objects, then assets, and last the global state, which the
 * next test must find unset.
 */
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"

#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainInstanceHandles.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/RenderLoop/PlayerRendering.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "TestSupport/Terrain/TerrainObjects.h"
#include "TestSupport/Terrain/TerrainWorld.h"

namespace terraintest
{
namespace
{
// The cast holds because the handler is registered for the recorder's class ID alone. Flags are
// appended in order of arrival, repeats included.
void RecordTerrainChange(Object* receiver, int, MessageData& data)
{
    static_cast<TerrainChangeRecorder*>(receiver)->received.push_back(data.GetInt());
}

void RegisterRecorderClass()
{
    Object::RegisterClass(kTerrainChangeRecorderClassID, kComponentClassID, "TerrainChangeRecorder",
                          sizeof(TerrainChangeRecorder), ProduceObject<TerrainChangeRecorder>, false);
}

void InitializeRecorderClass()
{
    RegisterMessageHandler(kTerrainChangeRecorderClassID, kOnTerrainChanged, RecordTerrainChange,
                           kIntMessageParameter);
}

const char kErrorShaderText[] = "Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { Color (1, 0, 1, 1) } } }";

// Registration and message setup are handed over as separate callbacks, since the handler is
// attached to a class ID that has to be known first.
void RegisterRecorder()
{
    RegisterClassCallbacks(kTerrainChangeRecorderClassID, RegisterRecorderClass, InitializeRecorderClass, nullptr,
                           nullptr);
}
}

void StartTerrainForTests()
{
    StartTerrainWorld(RegisterRecorder);
}

void TerrainTest::SetUp()
{
    StartTerrainForTests();
    // Device caps are global. They are copied before the next line changes them, and TearDown
    // writes the copy back.
    m_SavedCaps = GetDeviceCaps();
    GetDeviceCaps().hasFixedFunction = true;
    device.SetRenderer(kGfxRendererOpenGLES20);
    SetGfxDevice(&device);
    GetGlobalShaderKeywords() = ShaderKeywordSet();
    InitializeShaderRuntime();
    Shader* errorShader = Keep(CreateShaderFromText(kErrorShaderText));
    AdoptErrorShader(errorShader);
    mapper = static_cast<ScriptMapper*>(CreateManagerFromCode(kScriptMapperClassID));
    // Kept after the error shader and before the test shaders. As TearDown destroys in reverse,
    // the shaders go first, then the mapper, then the error shader.
    KeepID(mapper);
    SetManagerInContext(ManagerContext::kScriptMapper, mapper);
    // Dependencies first: the splat and tree shaders name them.
    for (const char* name : {"Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                             "Hidden/TerrainEngine/BillboardTree"})
        TestShader(name);
    // A name already entered by the loop above is found in the mapper and not made twice.
    for (const std::string& name : proceduralterrain::TerrainShaderNames())
        TestShader(name);

    // Both factories are set before InitializeClass and removed only after CleanupClass, so the
    // physics class has them for its whole life.
    physics3d::SetPhysicsSDKFactory(m_Kit == Kit::kFake ? physics3d::FakePhysicsSDK::Create
                                                        : physics3d::CreateBulletPhysicsSDK);
    physics3d::SetCookingFactory(m_Kit == Kit::kFake ? physics3d::FakeCooking::Create
                                                     : physics3d::CreateBulletCooking);
    PhysicsManager::InitializeClass();
    m_Physics = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
    SetManagerInContext(ManagerContext::kPhysicsManager, m_Physics);
    // Drops messages logged during setup, so a test sees only its own.
    log.Clear();
}

void TerrainTest::TearDown()
{
    // Instances go while their game objects and terrain data still exist. Handles the test has
    // already destroyed are stale and are refused.
    for (void* handle : m_Handles)
        DestroyTerrainInstanceHandle(handle);
    m_Handles.clear();
    if (CameraManager* cameras = GetCameraManager())
        cameras->SetCurrentCamera(nullptr);
    for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        if (Object* object = Object::IDToPointer(*it))
        {
            GameObject& gameObject = *static_cast<GameObject*>(object);
            Transform* transform = static_cast<Transform*>(gameObject.QueryTransform());
            // Only roots are destroyed here, since children go with their parent. If a parent was
            // made before its child, the reverse loop meets the child first, skips it, and removes
            // both at the parent.
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyGameObjectHierarchy(gameObject);
        }
    m_GameObjects.clear();
    // Reverse order takes users before what they use: for a tree, the prefab, then its mesh, then
    // the material.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (Object* object = Object::IDToPointer(*it))
        {
            // Kept prefabs are game objects and must take their components with them; other
            // objects stand alone.
            if (object->IsDerivedFrom(kGameObjectClassID))
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
            else
                DestroySingleObject(object);
        }
    m_Objects.clear();
    SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
    SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
    // The physics manager is not among the kept objects, so it is still there while the loops
    // above destroy theirs.
    DestroySingleObject(m_Physics);
    m_Physics = nullptr;
    PhysicsManager::CleanupClass();
    physics3d::SetPhysicsSDKFactory(nullptr);
    physics3d::SetCookingFactory(nullptr);
    Tintforge::TakeShadersDrawnWithErrorShader();
    // Unset before it is deleted, so the global never points at a freed shader.
    Tintforge::IntShader* defaultShader = Tintforge::GetErrorShaderRuntime();
    Tintforge::SetErrorShaderRuntime(nullptr);
    delete defaultShader;
    AdoptErrorShader(nullptr);
    // The device is a member of the fixture and dies with it, so the global pointer must be
    // cleared.
    SetGfxDevice(nullptr);
    GetDeviceCaps() = m_SavedCaps;
}

void TerrainTest::KeepID(Object* object)
{
    if (object != nullptr)
        m_Objects.push_back(object->GetInstanceID());
}

// The transform comes first and the other components follow in the order given. One that cannot be
// added fails the test with its error text, but the object is still returned.
GameObject& TerrainTest::Create(const char* name, std::initializer_list<const char*> components)
{
    GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
    for (const char* component : components)
    {
        std::string error;
        EXPECT_NE(AddComponentByName(gameObject, component, &error), nullptr) << error;
    }
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

Transform& TerrainTest::TransformOf(GameObject& gameObject)
{
    return *static_cast<Transform*>(gameObject.QueryTransform());
}

// Defined here because the header only declares GameObject, and the Get template there could not
// call into it.
void* TerrainTest::QueryDerived(GameObject& gameObject, int classID)
{
    return gameObject.QueryComponentDerivedFrom(classID);
}

// SetUp makes a new mapper for each test, so a shader found here belongs to the current test.
// Calling this needs the mapper to be set.
Shader* TerrainTest::TestShader(const std::string& name)
{
    if (Shader* found = mapper->FindShader(name))
        return found;
    Shader* shader = Keep(CreateTerrainTestShader(name));
    mapper->AddShader(shader, name);
    return shader;
}

Camera& TerrainTest::MakeCamera(const Vector3f& position, const Vector3f& eulerDegrees, bool orthographic, float size)
{
    GameObject& gameObject = Create("Camera", {"Camera"});
    TransformOf(gameObject).SetPosition(position);
    TransformOf(gameObject).SetRotation(eulerDegrees);
    Camera& camera = *static_cast<Camera*>(gameObject.QueryComponentExactClass(kCameraClassID));
    camera.SetOrthographic(orthographic);
    camera.SetOrthographicSize(size);
    if (CameraManager* cameras = GetCameraManager())
    {
        // The window size has to be known before WindowSizeChanged below; 640 x 480 gives an
        // aspect of 4 / 3.
        cameras->SetWindowRect(Rectf(0, 0, 640, 480));
        cameras->SetCurrentCamera(&camera);
    }
    camera.WindowSizeChanged();
    return camera;
}

// The instance is no component, so nothing enables it by itself and OnEnable is called by hand,
// after the position and data are set. The data is not kept here: the caller does that, usually
// through Keep.
TerrainInstance& TerrainTest::MakeTerrain(TerrainData& data, const Vector3f& position, int layer)
{
    GameObject& gameObject = Create("Terrain");
    gameObject.SetLayer(layer);
    TransformOf(gameObject).SetPosition(position);
    void* handle = CreateTerrainInstanceHandle(&gameObject);
    m_Handles.push_back(handle);
    TerrainInstance& terrain = *ResolveTerrainInstanceHandle(handle);
    terrain.SetTerrainData(PPtr<TerrainData>(&data));
    terrain.OnEnable();
    return terrain;
}

GameObject* TerrainTest::MakeTreePrefab(const Vector3f& center, const Vector3f& extents, float capsuleRadius,
                                        float capsuleHeight)
{
    Material* material = Keep(Material::CreateMaterial(*TestShader("Test/Tree Flat Color"), 0));
    Mesh* mesh = Keep(CreateBoxMesh(center, extents));
    return Keep(CreatePrefab("Tree prefab", mesh, material, capsuleRadius, capsuleHeight));
}

void* TerrainTest::HandleOf(const TerrainInstance& terrain)
{
    return HandleOfTerrainInstance(&terrain);
}

// The mask is tested first, so with 0 the camera becomes current but the manager's previous
// results stay.
void TerrainTest::Cull(Camera& camera)
{
    GetCameraManager()->SetCurrentCamera(&camera);
    if (camera.GetCullingMask() != 0)
        GetTerrainManager()->CullTerrains(camera.GetCullingMask());
}

// Counts add up over successive culls until ClearQueued.
int TerrainTest::QueuedCount(Camera& camera)
{
    return camera.GetIntermediateRenderers().GetRendererCount();
}

void TerrainTest::ClearQueued(Camera& camera)
{
    camera.GetIntermediateRenderers().Clear(0);
}

// Valid only with Kit::kFake: the cast is unchecked, and under Bullet the SDK is another type. The
// same holds for the scene below.
physics3d::FakePhysicsSDK& TerrainTest::FakeSDK()
{
    return *static_cast<physics3d::FakePhysicsSDK*>(GetPhysicsSDK());
}

physics3d::FakeScene& TerrainTest::FakeMainScene()
{
    return *static_cast<physics3d::FakeScene*>(GetPhysicsScene());
}
}  // namespace terraintest
