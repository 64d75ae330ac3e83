/*
 * Starts the engine's object model and scripting side once per process, then gives each test fresh
 * camera services, a renderer scene and a LOD group manager. Game objects come from the fixture's
 * Make functions, which note instance IDs so that the destructor can destroy what is left. Native
 * message handlers, script behaviours and the replaced camera render step all append to the one
 * list behind Events(), where tests read the order in which things happened. Static switches on
 * the scripts make them destroy, disable or move things from inside a message; the fixture's
 * constructor resets the switches and the list.
 */
#include "Runtime/Camera/Tests/CameraTestEnvironment.h"
#include "Runtime/Camera/Tests/StoredObjects.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/OcclusionRuntime.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace cameratest
{
// Shared by all instances of a script class, so a test can set them before or after it adds the
// script.
std::string RenderObjectScript::s_DestroySelfOn;
bool CameraScript::s_DisableCamera = false;
bool CameraScript::s_CullAgain = false;
std::string RendererScript::s_DestroyRendererOn;
float RendererScript::s_MoveToZ = 0.0f;

// One list for the whole process, created on first use. References to it stay valid between tests,
// but its contents do not.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

namespace
{
::Component* NativeOf(const ZelvoEngine::MonoBehaviour& script)
{
    // The script object holds its native side as an untyped pointer. The cast fits because these
    // behaviours are attached to game objects as components.
    return static_cast<::Component*>(script.cachedPtr);
}

// A missing component and a component without a game object both give "(gone)", so an event can
// still be recorded after its object has been destroyed.
std::string GameObjectName(const ::Component* component)
{
    GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetName() : "(gone)";
}

// A camera on "Main" gives "Main.Render". Scripts add "(script)" to the message, which keeps
// "OnPreCull(script)" apart from the "OnPreCull" of a MessageRecorder.
void Record(const ::Component* component, const char* message)
{
    Events().push_back(GameObjectName(component) + "." + message);
}

// One handler serves all six messages and finds the name from the index. The cast relies on its
// being registered for the MessageRecorder class alone.
void RecordMessage(Object* receiver, int messageIndex, MessageData&)
{
    Record(static_cast<::Component*>(receiver), GetMessageHandlerTable().MessageIDToName(messageIndex));
}

// Each base class is registered before the class that names it as its parent, since a test may run
// before anything else has registered that base.
void RegisterTestClassRecords()
{
    RegisterBaseClassIfMissing(kRendererClassID);
    Object::RegisterClass(kTestRendererClassID, kRendererClassID, "TestRenderer", sizeof(TestRenderer),
                          ProduceObject<TestRenderer>, false);
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kMessageRecorderClassID, kComponentClassID, "MessageRecorder", sizeof(MessageRecorder),
                          ProduceObject<MessageRecorder>, false);
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kTestTextureClassID, kNamedObjectClassID, "TestTexture", sizeof(TestTexture),
                          ProduceObject<TestTexture>, false);
}

void InitializeRecorderClass()
{
    for (const ComponentMessage* message : {&kOnPreCull, &kOnBecameVisible, &kOnBecameInvisible, &kOnWillRenderObject,
                                            &kOnPreRender, &kOnPostRender})
        RegisterMessageHandler(kMessageRecorderClassID, *message, RecordMessage, kNoMessageParameter);
}

// The StaticClass calls touch every script class of the assembly before its image is handed out. A
// new test script needs its line here as well as its own registration block at the end.
managed::Image* OpenTestScripts()
{
    RenderObjectScript::StaticClass();
    CameraScript::StaticClass();
    RendererScript::StaticClass();
    return managed::Image::Get(kCameraTestScripts);
}

// Takes the place of the real drawing of a camera, so a frame leaves an event instead of an image.
void RecordRender(Camera& camera, CameraCullOutput&, int)
{
    Record(&camera, "Render");
}

void StartEnvironmentOnce()
{
    // The initializer of a function-local static runs once, so later tests skip all of this. These
    // registrations are never undone, unlike the services that the fixture restarts.
    static bool s_Started = [] {
        RegisterCameraClasses();
        RegisterQualitySettingsClass();
        RegisterPlayerSettingsClass();
        RegisterLightmapSettingsClass();
        RegisterTimeManagerClass();
        // A single pair of callbacks, filed under the renderer's class ID, registers all three
        // test classes and the recorder's message handlers.
        RegisterClassCallbacks(kTestRendererClassID, RegisterTestClassRecords, InitializeRecorderClass, nullptr,
                               nullptr);
        StartScriptingEngineOnce();
        // Swallows console output, so messages logged on purpose do not clutter the test run.
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        // Has to come before CreateScriptManager, which is given this assembly's name and needs a
        // loader for it: no such file exists on disk.
        SetScriptAssemblyLoader(kCameraTestScripts, &OpenTestScripts);
        CreateScriptManager({"ZelvoEngine.dll", kCameraTestScripts});
        Renderer::PostInitializeClass();
        return true;
    }();
    (void)s_Started;
}
}  // namespace

void RenderObjectScript::OnRenderObject()
{
    ::Component* native = NativeOf(*this);
    Record(native, "OnRenderObject");
    // Recorded first and destroyed second, because the name in the event is read from the native
    // object. Only this script component goes, not its game object.
    if (native != nullptr && GameObjectName(native) == s_DestroySelfOn)
        DestroyObjectHighLevel(native, false);
}

void CameraScript::OnPreCull()
{
    ::Component* native = NativeOf(*this);
    Record(native, "OnPreCull(script)");
    GameObject* gameObject = native != nullptr ? native->GetGameObjectPtr() : nullptr;
    Camera* camera = gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentExactClass(kCameraClassID)) : nullptr;
    if (camera == nullptr)
        return;
    // Disabling comes before culling again, so with both switches set the inner Cull runs on a
    // camera that has just been disabled.
    if (s_DisableCamera)
        camera->SetEnabled(false);
    if (s_CullAgain)
    {
        // The nested culling gets an output of its own and leaves the one being filled by the
        // outer Cull alone.
        CameraCullOutput inner;
        camera->Cull(inner);
    }
}

void RendererScript::OnBecameVisible()
{
    Record(NativeOf(*this), "OnBecameVisible(script)");
    // Destroys the renderer while the engine is still sending it a message. Script and game object
    // stay, so later events still carry the object's name.
    if (s_DestroyRendererOn == "OnBecameVisible")
        if (GameObject* gameObject = NativeOf(*this)->GetGameObjectPtr())
            DestroyObjectHighLevel(gameObject->QueryComponentDerivedFrom(kRendererClassID), false);
}

void RendererScript::OnBecameInvisible()
{
    Record(NativeOf(*this), "OnBecameInvisible(script)");
}

void RendererScript::OnWillRenderObject()
{
    Record(NativeOf(*this), "OnWillRenderObject(script)");
    // Zero means off, so a move to z 0 cannot be asked for. The move also sets x and y to 0,
    // wherever the object stood.
    if (s_MoveToZ != 0.0f)
        if (GameObject* gameObject = NativeOf(*this)->GetGameObjectPtr())
            static_cast<Transform*>(gameObject->QueryTransform())->SetPosition(Vector3f(0, 0, s_MoveToZ));
    // Comes after the move, so one message can do both.
    if (s_DestroyRendererOn == "OnWillRenderObject")
        if (GameObject* gameObject = NativeOf(*this)->GetGameObjectPtr())
            DestroyObjectHighLevel(gameObject->QueryComponentDerivedFrom(kRendererClassID), false);
}

CameraTest::CameraTest()
{
    StartEnvironmentOnce();
    // Each service is stopped before it is started, as the destructor leaves them running. The
    // first test has nothing to stop, so the stopping calls must accept that.
    StopCameraServices();
    StartCameraServices();
    DestroyRendererScene();
    CreateRendererScene();
    DestroyLODGroupManager();
    CreateLODGroupManager();
    SetOcclusionRuntime(nullptr);
    // The engine keeps a pointer to a member of this fixture, which is why the destructor has to
    // take it back.
    SetGfxDevice(&m_Device);
    SetCameraRenderStep(RecordRender);
    SetDisplayCountProvider(nullptr);
    GetCameraManager()->SetWindowRect(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    // Cleared after the restarts, so nothing recorded while tearing down the previous test's
    // services shows up in this one.
    Events().clear();
    RenderObjectScript::s_DestroySelfOn.clear();
    CameraScript::s_DisableCamera = false;
    CameraScript::s_CullAgain = false;
    RendererScript::s_DestroyRendererOn.clear();
    RendererScript::s_MoveToZ = 0.0f;
    // Comes last, to drop whatever the setup itself logged.
    m_Log.Clear();
}

CameraTest::~CameraTest()
{
    // Goes backwards, so the newest objects go first. Working from IDs lets a test destroy its
    // objects itself: the lookup then gives null, the cast stays null and the entry is skipped.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (auto* gameObject = dynamic_cast<GameObject*>(Object::IDToPointer(*it)))
            DestroyObjectHighLevel(gameObject, false);
    // Follows the destruction, so that renderer registrations still pending are dealt with now and
    // not in the next test.
    Renderer::ProcessPendingRegistrations();
    SetCameraRenderStep(nullptr);
    SetOcclusionRuntime(nullptr);
    SetGfxDevice(nullptr);
}

GameObject& CameraTest::Make(const char* name, const Vector3f& position)
{
    GameObject& gameObject = ScriptingCreateGameObject(name);
    // Noted right after creation, so the object is cleaned up whatever the test does next.
    m_Made.push_back(gameObject.GetInstanceID());
    TransformOf(gameObject).SetPosition(position);
    return gameObject;
}

Camera& CameraTest::AddCamera(GameObject& gameObject)
{
    return *static_cast<Camera*>(AddComponent(gameObject, kCameraClassID, nullptr, nullptr));
}

TestRenderer& CameraTest::AddRenderer(GameObject& gameObject, const Vector3f& extents)
{
    auto* renderer = static_cast<TestRenderer*>(AddComponent(gameObject, kTestRendererClassID, nullptr, nullptr));
    // Extents are half sizes: 0.5 on each axis gives a cube one unit wide around the object's
    // origin.
    renderer->localBounds = AABB(Vector3f(0, 0, 0), extents);
    // UpdateLocalAABB copies localBounds into the renderer's own bounds, but the component was
    // added before the field was set. Marking the bounds dirty makes the new value count.
    renderer->SetBoundsDirtyForSkinning();
    return *renderer;
}

MessageRecorder& CameraTest::AddRecorder(GameObject& gameObject, bool wantsWillRenderObject)
{
    auto* recorder = static_cast<MessageRecorder*>(AddComponent(gameObject, kMessageRecorderClassID, nullptr, nullptr));
    recorder->wantsWillRenderObject = wantsWillRenderObject;
    // The recorder joined the object with wantsWillRenderObject still false, so the mask has to be
    // worked out again now that ComputeMessageMask may answer differently.
    gameObject.UpdateMessageMask();
    return *recorder;
}

managed::Object* CameraTest::AddScript(GameObject& gameObject, managed::Class* klass)
{
    ::Component* added = ScriptingAddComponentByType(gameObject, ScriptingClassGetSystemType(klass));
    // Does not end the test, so callers may get null back and should check before using the
    // result.
    EXPECT_NE(added, nullptr);
    return added != nullptr ? ObjectToScriptingWrapper(added) : nullptr;
}

Transform& CameraTest::TransformOf(GameObject& gameObject)
{
    return *static_cast<Transform*>(gameObject.QueryTransform());
}

Camera& CameraTest::MakeCamera(const char* name, const Vector3f& position)
{
    return AddCamera(Make(name, position));
}

Camera& CameraTest::MakeAtDepth(const char* name, float depth)
{
    Camera& camera = MakeCamera(name);
    StoredCamera stored;
    stored.depth = depth;
    // The depth arrives through the stored form, as in a loaded level. Reading only fills the
    // fields; the AwakeFromLoad that follows lets the camera manager sort the camera by its new
    // depth.
    ReadObjectFromBytes(camera, StoredCameraData(stored));
    camera.AwakeFromLoad(kCreatedAwakeFromLoad);
    return camera;
}

void CameraTest::Frame()
{
    // The steps keep the order of a real frame: renderers that went out of view are told first,
    // then registrations are brought up to date, and texture cameras draw before screen cameras,
    // which may show their textures.
    GetRendererScene()->NotifyInvisible();
    GetCameraManager()->UpdateRendererRegistrations();
    GetCameraManager()->RenderOffscreenCameras();
    GetCameraManager()->RenderOnscreenCameras();
}

std::vector<std::string> CameraTest::NamesOf(const CameraCullOutput& output)
{
    std::vector<std::string> names;
    // Names come out in the order of the visible entries, and a renderer whose game object is gone
    // shows up as "(gone)".
    for (const CulledRendererEntry& entry : output.visibleEntries)
        names.push_back(GameObjectName(static_cast<Renderer*>(entry.renderer)));
    return names;
}

std::vector<std::string> CameraTest::CulledNames(Camera& camera)
{
    CameraCullOutput output;
    camera.Cull(output);
    return NamesOf(output);
}
}  // namespace cameratest

MANAGED_REGISTER(cameratest::RenderObjectScript, cameratest::kCameraTestScripts, "", "RenderObjectScript")
{
    MANAGED_METHOD(OnRenderObject);
}

MANAGED_REGISTER(cameratest::CameraScript, cameratest::kCameraTestScripts, "", "CameraScript")
{
    MANAGED_METHOD(OnPreCull);
}

// Of these three messages s_DestroyRendererOn acts on two, OnBecameVisible and OnWillRenderObject;
// OnBecameInvisible is only recorded.
MANAGED_REGISTER(cameratest::RendererScript, cameratest::kCameraTestScripts, "", "RendererScript")
{
    MANAGED_METHOD(OnBecameVisible);
    MANAGED_METHOD(OnBecameInvisible);
    MANAGED_METHOD(OnWillRenderObject);
}
