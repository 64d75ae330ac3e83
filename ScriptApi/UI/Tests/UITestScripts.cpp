/*
 * Supplies the shared fixture and the recording script classes that the UI tests run on. The first
 * fixture registers the engine classes, starts the scripting engine and installs the internal
 * calls; later fixtures reuse all of that. Tests then make game objects through the fixture, which
 * notes their instance IDs and destroys them when it goes. The scripts write what happened to
 * static lists that outlive a single object, so the fixture empties those lists and drops the
 * static hooks after each test. The blocks at the end describe the script classes to the managed
 * runtime.
 */
#include "ScriptApi/UI/Tests/UITestScripts.h"

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraScriptCalls.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/TextScriptingCalls.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/MeshRenderer/RendererInternalCalls.h"
#include "Runtime/Physics/PhysicsEngineModule.h"
#include "Runtime/Physics2D/Physics2DEngineModule.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace uitest {

namespace {
// Run as the loader of the test assembly. The classes are touched first and the image is fetched
// last, so the image handed back already has them.
managed::Image* OpenTestScripts()
{
    RegisterScriptApiUIClasses();
    Widget::StaticClass();
    EventRecorder::StaticClass();
    SelectionRecorder::StaticClass();
    ScriptedModule::StaticClass();
    ScriptedRaycaster::StaticClass();
    RegisterCanvasTestScripts();
    return managed::Image::Get(kTestScriptAssembly);
}
}  // namespace

// The setup sits in two function-local statics, so it runs once per process however many tests
// derive from the fixture. The order matters: engine classes are registered before the scripting
// engine starts, and the internal calls are bound only after the script manager exists.
UITest::UITest()
{
    static bool s_CanvasClasses = [] {
        RegisterUICanvasClasses();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        RegisterMeshClass();
        // Cameras and both physics worlds, for world-space raycasts and their blocking casts.
        RegisterCameraScriptCalls();
        RegisterCameraClass();
        GetPhysicsEngineModule().registerClasses();
        GetPhysics2DEngineModule().registerClasses();
        // The input and the clocks, which the input modules' tests script frame by frame.
        RegisterInputManagerClass();
        RegisterTimeManagerClass();
        // Sprite renderers, whose sorting values the 2D raycaster reads.
        RegisterRendererClass();
        RegisterSpriteRendererClass();
        // Fonts, which texts draw with.
        RegisterFontClass();
        // Animators, which trigger transitions drive.
        GetAnimationEngineModule().registerClasses();
        GetAnimatorEngineModule().registerClasses();
        return true;
    }();
    (void)s_CanvasClasses;
    StartScriptingEngineOnce();
    static bool s_Ready = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        // The loader has to be known before the script manager is created, because the manager is
        // given this assembly's name in its list.
        SetScriptAssemblyLoader(kTestScriptAssembly, &OpenTestScripts);
        CreateScriptManager({kEngineAssemblyName, kTestScriptAssembly});
        RegisterScriptingCalls();
        RegisterCanvasInternalCalls();
        RegisterRendererInternalCalls();
        // Layout groups keep their padding in a native offset record.
        RegisterGUIInternalCalls();
        RegisterTextInternalCalls();
        GetPhysicsEngineModule().registerInternalCalls();
        GetPhysics2DEngineModule().registerInternalCalls();
        GetAnimationEngineModule().registerInternalCalls();
        GetAnimatorEngineModule().registerInternalCalls();
        return true;
    }();
    (void)s_Ready;
}

UITest::~UITest()
{
    // The hooks go before the objects. They may capture locals of the test body, which have gone
    // by now, and destroying an object could still raise an event that would call them.
    EventRecorder::s_OnClick = nullptr;
    SelectionRecorder::s_OnSelection = nullptr;
    // Newest first, so a child made with a parent goes before that parent. IDs are kept instead of
    // pointers because a test may have destroyed an object itself: its ID then finds no game
    // object and is skipped.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (auto* gameObject = dynamic_cast<::GameObject*>(::Object::IDToPointer(*it)))
            DestroyObjectHighLevel(gameObject, false);
    // After the objects: their OnDisable may still record.
    EventRecorder::s_Calls.clear();
    EventRecorder::s_DataWasNull.clear();
    ScriptedModule::s_Calls.clear();
}

managed::Ref<Widget> UITest::MakeWidget(const char* name)
{
    ::GameObject& gameObject = ScriptingCreateGameObject(name);
    // Noted straight after creation, so the destructor removes the object even when a later step
    // of this method fails.
    m_Made.push_back(gameObject.GetInstanceID());
    ::Component* added = ScriptingAddComponentByType(gameObject, Widget::StaticClass()->GetSystemType());
    EXPECT_NE(added, nullptr);
    return managed::Cast<Widget>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(added)));
}

managed::Ref<ZelvoEngine::GameObject> UITest::MakeObject(const char* name, ZelvoEngine::GameObject* parent)
{
    ::GameObject& gameObject = ScriptingCreateGameObject(name);
    m_Made.push_back(gameObject.GetInstanceID());
    auto proxy = managed::Cast<ZelvoEngine::GameObject>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(&gameObject)));
    if (parent != nullptr) proxy->get_transform()->SetParent(parent->get_transform(), false);
    return proxy;
}

// Steps from the managed proxy to the engine object through cachedPtr with an unchecked cast, so
// the proxy must belong to a live game object. The new component is not noted in m_Made, since it
// goes with its object.
managed::Ref<managed::Object> UITest::AddScript(const managed::Ref<ZelvoEngine::GameObject>& gameObject, managed::Class* klass)
{
    auto* native = static_cast<::GameObject*>(gameObject->cachedPtr);
    ::Component* added = ScriptingAddComponentByType(*native, klass->GetSystemType());
    // EXPECT and not ASSERT: the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_NE(added, nullptr);
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(added));
}

// Selection events land in this list too, so a test can check the order of clicks and selections
// together.
std::vector<std::string> EventRecorder::s_Calls;
// Grows only in Record. After one select and one click s_Calls holds two entries and this list
// one, so the indexes match only while no SelectionRecorder has written.
std::vector<bool> EventRecorder::s_DataWasNull;
std::function<void(EventRecorder&)> EventRecorder::s_OnClick;

void EventRecorder::OnPointerClick(managed::Ref<ZelvoEngine::UI::PointerEventData> eventData)
{
    // Recording comes first and may throw; with m_Throw set the hook below is therefore not
    // reached.
    Record("click", eventData.IsNull());
    if (s_OnClick) s_OnClick(*this);
}

void EventRecorder::OnPointerDown(managed::Ref<ZelvoEngine::UI::PointerEventData> eventData)
{
    Record("down", eventData.IsNull());
}

// An object named "A" and the event "click" give "A:click". Both lists grow before the throw, so a
// failing handler still leaves its full trace.
void EventRecorder::Record(const char* event, bool dataIsNull)
{
    s_Calls.push_back(get_gameObject()->get_name()->ToUtf8() + ":" + event);
    s_DataWasNull.push_back(dataIsNull);
    if (m_Throw) managed::Throw<managed::InvalidOperationException>("handler failed");
}

// One hook serves both events. The entry is written before the hook runs, so the hook can tell
// select from deselect by the last entry of s_Calls.
std::function<void(SelectionRecorder&)> SelectionRecorder::s_OnSelection;

void SelectionRecorder::OnSelect(managed::Ref<ZelvoEngine::UI::BaseEventData>)
{
    EventRecorder::s_Calls.push_back(get_gameObject()->get_name()->ToUtf8() + ":select");
    if (s_OnSelection) s_OnSelection(*this);
}

void SelectionRecorder::OnDeselect(managed::Ref<ZelvoEngine::UI::BaseEventData>)
{
    EventRecorder::s_Calls.push_back(get_gameObject()->get_name()->ToUtf8() + ":deselect");
    if (s_OnSelection) s_OnSelection(*this);
}

std::vector<std::string> ScriptedModule::s_Calls;

void ScriptedRaycaster::Raycast(managed::Ref<ZelvoEngine::UI::PointerEventData>,
                                managed::Ref<managed::List<ZelvoEngine::UI::RaycastResult>> results)
{
    for (int32_t i = 0; i < m_Hits->get_Count(); ++i) {
        // A local copy is changed, so the hits the test stored stay as they were and can be
        // returned again by the next raycast.
        ZelvoEngine::UI::RaycastResult hit = m_Hits->get_Item(i);
        hit.module = managed::Ref<ZelvoEngine::UI::BaseRaycaster>(this);
        // Counts on from what is already in the list: with two results from earlier raycasters,
        // the first hit here gets index 2 and the next one 3.
        hit.index = static_cast<float>(results->get_Count());
        results->Add(hit);
    }
}

// Takes the proxy of a component, not of a game object, because the cast is unchecked. Only the
// engine side is destroyed; the caller's reference keeps the managed object. The ID stays in
// m_Made and is skipped at teardown.
void UITest::DestroyGameObjectOf(ZelvoEngine::Object& proxy)
{
    auto* component = static_cast<::Component*>(proxy.cachedPtr);
    ASSERT_NE(component, nullptr);
    DestroyObjectHighLevel(component->GetGameObjectPtr(), false);
}

}  // namespace uitest

MANAGED_REGISTER(uitest::Widget, uitest::kTestScriptAssembly, "", "Widget") {}

MANAGED_REGISTER(uitest::EventRecorder, uitest::kTestScriptAssembly, "", "EventRecorder")
{
    // The handler interfaces are declared here as well as in the C++ base list; the static lists
    // and the hook are not registered and remain plain C++ state.
    builder.Implements<ZelvoEngine::UI::IPointerClickHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerDownHandler>();
    MANAGED_FIELD(m_Throw);
    MANAGED_METHOD(OnPointerClick);
    MANAGED_METHOD(OnPointerDown);
}

MANAGED_REGISTER(uitest::SelectionRecorder, uitest::kTestScriptAssembly, "", "SelectionRecorder")
{
    builder.Implements<ZelvoEngine::UI::ISelectHandler>();
    builder.Implements<ZelvoEngine::UI::IDeselectHandler>();
    MANAGED_METHOD(OnSelect);
    MANAGED_METHOD(OnDeselect);
}

MANAGED_REGISTER(uitest::ScriptedModule, uitest::kTestScriptAssembly, "", "ScriptedModule")
{
    // Has no default value, and the recording calls read it without a null check, so a test sets
    // the name before the module is driven.
    MANAGED_FIELD(m_Name);
    MANAGED_FIELD(m_Supported);
    MANAGED_FIELD(m_WantsActivation);
    MANAGED_METHOD(Process).Virtual();
    MANAGED_METHOD(ShouldActivateModule).Virtual();
    MANAGED_METHOD(DeactivateModule).Virtual();
    MANAGED_METHOD(ActivateModule).Virtual();
    MANAGED_METHOD(UpdateModule).Virtual();
    MANAGED_METHOD(IsModuleSupported).Virtual();
}

MANAGED_REGISTER(uitest::ScriptedRaycaster, uitest::kTestScriptAssembly, "", "ScriptedRaycaster")
{
    MANAGED_FIELD(m_Hits);
    MANAGED_FIELD(m_SortOrderPriority);
    MANAGED_FIELD(m_RenderOrderPriority);
    MANAGED_FIELD(m_EventCamera);
    MANAGED_METHOD(Raycast).Virtual();
    MANAGED_METHOD(get_eventCamera).Virtual();
    MANAGED_METHOD(get_sortOrderPriority).Virtual();
    MANAGED_METHOD(get_renderOrderPriority).Virtual();
}
