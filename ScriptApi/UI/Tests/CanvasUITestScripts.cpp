/*
 * Gives the test scripts their behaviour and managed registration, and builds, updates and
 * destroys the canvas objects that the tests use. The scripts report through static lists and
 * counters and call static hooks that a test sets, so the fixture resets this shared state both
 * before and after each test. Objects made without a parent are remembered by instance id and
 * destroyed newest first, taking their children with them. A canvas update refreshes the root
 * rects, sends the will-render event that drives the queued rebuilds, and then prepares each root
 * canvas.
 */
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"

namespace uitest
{
// QueuedElement appends to this list too, so the entries of both kinds of element stand in one
// sequence.
std::vector<std::string> RebuildRecorder::s_Rebuilds;
std::vector<std::string> SizedElement::s_Calculations;
std::function<void()> SizedElement::s_OnPreferredHeight;
std::function<void(RebuildRecorder&, ZelvoEngine::UI::CanvasUpdate)> RebuildRecorder::s_OnRebuild;

// The entry is written before the hook runs, so a rebuild whose hook throws is still recorded. The
// stage is written as its number, as in "first:0".
void RebuildRecorder::Rebuild(ZelvoEngine::UI::CanvasUpdate executing)
{
    s_Rebuilds.push_back(get_gameObject()->get_name()->ToUtf8() + ":" + std::to_string(int(executing)));
    if (s_OnRebuild)
        s_OnRebuild(*this, executing);
}

std::function<void(QueuedElement&, ZelvoEngine::UI::CanvasUpdate)> QueuedElement::s_OnRebuild;
std::function<void(QueuedElement&)> QueuedElement::s_OnAsked;

// The hook first: what the element records afterwards is read from the element itself.
void QueuedElement::Rebuild(ZelvoEngine::UI::CanvasUpdate executing)
{
    // A hook that starts another canvas update gets that update's entries into the list ahead of
    // this one.
    if (s_OnRebuild)
        s_OnRebuild(*this, executing);
    RebuildRecorder::s_Rebuilds.push_back(m_Name->ToUtf8() + ":" + std::to_string(int(executing)));
}

// The answer is false even after the hook has taken the element out of the queue, so leaving the
// queue and being destroyed stay separate cases.
bool QueuedElement::IsDestroyed()
{
    if (s_OnAsked)
        s_OnAsked(*this);
    RebuildRecorder::s_Rebuilds.push_back(m_Name->ToUtf8() + ":asked");
    return false;
}

std::vector<ZelvoEngine::UIVertex> VertexSpy::s_Seen;
int VertexSpy::s_Calls = 0;

void VertexSpy::ModifyVertices(managed::Ref<managed::List<ZelvoEngine::UIVertex>> vertices)
{
    ++s_Calls;
    // Only the vertices of the latest call are kept, while s_Calls goes on counting across calls.
    s_Seen.clear();
    for (int32_t i = 0; i < vertices->get_Count(); ++i)
        s_Seen.push_back(vertices->get_Item(i));
}

void ResizingGraphic::FillVertices(managed::Ref<managed::List<ZelvoEngine::UIVertex>> vertices)
{
    // The resize comes before the base fill, so the rect changes in the middle of a geometry
    // rebuild and the base fills with the new size already set. One non-zero component is enough
    // to apply both: (30, 0) sets the height to 0 as well.
    if (m_FillSize.x != 0 || m_FillSize.y != 0)
        get_rectTransform()->set_sizeDelta(m_FillSize);
    Graphic::FillVertices(std::move(vertices));
}

void NestingShifter::ModifyVertices(managed::Ref<managed::List<ZelvoEngine::UIVertex>> vertices)
{
    // The other graphic rebuilds while this graphic's list is still waiting to be shifted. Working
    // storage shared by the two rebuilds would show up as wrong vertices in one of them.
    if (m_Other.IsAlive())
        m_Other->UpdateGeometry();
    for (int32_t i = 0; i < vertices->get_Count(); ++i)
    {
        // This is a local copy, so the moved vertex has to be written back with set_Item to take
        // effect.
        ZelvoEngine::UIVertex vertex = vertices->get_Item(i);
        vertex.position.x += m_Shift;
        vertices->set_Item(i, vertex);
    }
}

void SpyAddingModifier::ModifyVertices(managed::Ref<managed::List<ZelvoEngine::UIVertex>>)
{
    if (m_Added)
        return;
    // Set before UpdateGeometry, because that rebuild reaches this modifier again; with the flag
    // still false it would add another spy and recurse without end.
    m_Added = true;
    get_gameObject()->AddComponent<VertexSpy>();
    m_Graphic->UpdateGeometry();
}

float CanvasUITest::s_UnscaledDeltaTime = 0;

managed::Ref<ZelvoEngine::RectTransform> RectOf(const managed::Ref<ZelvoEngine::GameObject>& gameObject)
{
    return managed::As<ZelvoEngine::RectTransform>(gameObject->get_transform());
}

// The classes listed here are the same ones that have a registration block below, so a new script
// class belongs in both places.
void RegisterCanvasTestScripts()
{
    VertexSpy::StaticClass();
    NestingShifter::StaticClass();
    SpyAddingModifier::StaticClass();
    RebuildRecorder::StaticClass();
    QueuedElement::StaticClass();
    SizedElement::StaticClass();
    EmptyLayoutGroup::StaticClass();
    PlainGraphic::StaticClass();
    TexturedGraphic::StaticClass();
    ResizingGraphic::StaticClass();
    RefusingFilter::StaticClass();
}

namespace
{
// Holds instance ids and not pointers, so an object that a test has already destroyed is simply
// not found at cleanup. Children are not listed, since they go with their root.
std::vector<int>& MadeRoots()
{
    static std::vector<int> s_Made;
    return s_Made;
}
}  // namespace

namespace
{
// Reads the static on each call, so a test can change the frame time between frames.
float FakeUnscaledDeltaTime() { return CanvasUITest::s_UnscaledDeltaTime; }
}  // namespace

CanvasUITest::CanvasUITest()
{
    // The static initialiser runs once per process, so later tests reuse the screen manager and
    // the registered call. The screen size and the script state below are set again for each test.
    static bool s_Ready = [] {
        InitScreenManager();
        RegisterInternalCall("ZelvoEngine.Time::get_unscaledDeltaTime", &FakeUnscaledDeltaTime);
        return true;
    }();
    (void)s_Ready;
    GetShellScreenState().currentWidth = 1024;
    GetShellScreenState().currentHeight = 768;
    ResetCanvasScripts();
}

CanvasUITest::~CanvasUITest()
{
    // Destroying comes first because its canvas update can still add entries to the static lists;
    // the reset then clears them.
    DestroyMade();
    ResetCanvasScripts();
}

void CanvasUITest::DestroyMade()
{
    // An id that no longer resolves gives a null pointer, which the cast passes on and the
    // condition skips.
    for (auto it = MadeRoots().rbegin(); it != MadeRoots().rend(); ++it)
        if (auto* gameObject = dynamic_cast<::GameObject*>(::Object::IDToPointer(*it)))
            DestroyObjectHighLevel(gameObject, false);
    // With the list emptied, a second call has nothing to destroy, so a test may call this itself
    // before the destructor does.
    MadeRoots().clear();
    // Queued elements of destroyed objects drop out at the next update.
    RunCanvasUpdate();
}

// Hooks often capture a test's locals by reference, so none may stay set for the next test. The
// frame time goes back to 0, so time stands still in a test that does not set it.
void CanvasUITest::ResetCanvasScripts()
{
    RebuildRecorder::s_Rebuilds.clear();
    SizedElement::s_Calculations.clear();
    SizedElement::s_OnPreferredHeight = nullptr;
    RebuildRecorder::s_OnRebuild = nullptr;
    QueuedElement::s_OnRebuild = nullptr;
    QueuedElement::s_OnAsked = nullptr;
    VertexSpy::s_Seen.clear();
    VertexSpy::s_Calls = 0;
    s_UnscaledDeltaTime = 0;
}

managed::Ref<ZelvoEngine::GameObject> CanvasUITest::MakeRect(const char* name, const managed::Ref<ZelvoEngine::GameObject>& parent)
{
    ::GameObject& gameObject = CreateGameObjectWithComponents(name, {"RectTransform"});
    auto proxy = managed::Cast<ZelvoEngine::GameObject>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(&gameObject)));
    // Only a root is recorded for cleanup. A child is attached with false, which keeps its local
    // placement instead of its world position.
    if (parent.IsNull())
        MadeRoots().push_back(gameObject.GetInstanceID());
    else
        proxy->get_transform()->SetParent(parent->get_transform(), false);
    return proxy;
}

managed::Ref<ZelvoEngine::GameObject> CanvasUITest::MakeCanvas(const char* name, int renderMode,
                                                               const managed::Ref<ZelvoEngine::GameObject>& parent)
{
    managed::Ref<ZelvoEngine::GameObject> gameObject = MakeRect(name, parent);
    auto& canvas = *static_cast<::Canvas*>(AddComponentByName(Native(gameObject), "Canvas", nullptr));
    // The mode changes while the canvas is disabled, so enabling it again happens with the final
    // mode in place.
    canvas.SetEnabled(false);
    canvas.SetRenderMode(renderMode);
    canvas.SetEnabled(true);
    return gameObject;
}

managed::Ref<PlainGraphic> CanvasUITest::MakeGraphic(const char* name, const managed::Ref<ZelvoEngine::GameObject>& parent,
                                                     ZelvoEngine::Vector2 position, ZelvoEngine::Vector2 size)
{
    return MakeGraphicOf<PlainGraphic>(name, parent, position, size);
}

// The script is added last, when the object already has its renderer and its final rect, so
// whatever the script does on being added sees both.
managed::Ref<ZelvoEngine::UI::Graphic> CanvasUITest::MakeGraphicOfClass(const char* name, const managed::Ref<ZelvoEngine::GameObject>& parent,
                                                                       ZelvoEngine::Vector2 position, ZelvoEngine::Vector2 size,
                                                                       managed::Class* klass)
{
    managed::Ref<ZelvoEngine::GameObject> gameObject = MakeRect(name, parent);
    AddComponentByName(Native(gameObject), "CanvasRenderer", nullptr);
    auto rect = managed::As<ZelvoEngine::RectTransform>(gameObject->get_transform());
    rect->set_sizeDelta(size);
    rect->set_anchoredPosition(position);
    return managed::Cast<ZelvoEngine::UI::Graphic>(AddScriptOfClass(gameObject, klass));
}

::Component* CanvasUITest::AddNative(const managed::Ref<ZelvoEngine::GameObject>& gameObject, const char* className)
{
    return AddComponentByName(Native(gameObject), className, nullptr);
}

::GameObject& CanvasUITest::Native(const managed::Ref<ZelvoEngine::GameObject>& gameObject)
{
    // The cast is unchecked and the result refers to the engine's own object, so the wrapper must
    // still have a live native object behind it.
    return *static_cast<::GameObject*>(gameObject->cachedPtr);
}

::Canvas& CanvasUITest::NativeCanvas(const managed::Ref<ZelvoEngine::GameObject>& gameObject)
{
    // The object must carry a canvas, as those from MakeCanvas do, because the query result is
    // dereferenced directly.
    return *static_cast<::Canvas*>(Native(gameObject).QueryComponentDerivedFrom(kCanvasClassID));
}

void CanvasUITest::RunCanvasUpdate()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    // The root rects are refreshed before the event, so layout that runs in it works from current
    // sizes.
    if (manager != nullptr)
        manager->UpdateRootCanvasRects();
    // Sent even when there is no canvas manager, so queued elements are rebuilt in tests that make
    // no canvas at all.
    ZelvoEngine::Canvas::SendWillRenderCanvases();
    if (manager != nullptr)
        for (::Canvas* canvas : manager->GetRootCanvases())
            canvas->Prepare();
}
}  // namespace uitest

MANAGED_REGISTER(uitest::RebuildRecorder, uitest::kTestScriptAssembly, "", "RebuildRecorder")
{
    // The interface is named here as well as in the C++ base list, and the two have to be kept in
    // step. The static list and hook are plain C++ state and are not registered.
    builder.Implements<ZelvoEngine::UI::ICanvasElement>();
    MANAGED_METHOD(Rebuild).Virtual();
    MANAGED_METHOD(get_transform).Virtual();
    MANAGED_METHOD(IsDestroyed).Virtual();
}

MANAGED_REGISTER(uitest::QueuedElement, uitest::kTestScriptAssembly, "", "QueuedElement")
{
    builder.Implements<ZelvoEngine::UI::ICanvasElement>();
    MANAGED_FIELD(m_Name);
    MANAGED_METHOD(Rebuild).Virtual();
    MANAGED_METHOD(get_transform).Virtual();
    MANAGED_METHOD(IsDestroyed).Virtual();
}

MANAGED_REGISTER(uitest::SizedElement, uitest::kTestScriptAssembly, "", "SizedElement")
{
    builder.Implements<ZelvoEngine::UI::ILayoutElement>();
    // The fields that the overridden getters return are registered, along with the tag that
    // switches recording on.
    MANAGED_FIELD(m_Min);
    MANAGED_FIELD(m_Preferred);
    MANAGED_FIELD(m_Flexible);
    MANAGED_FIELD(m_Priority);
    MANAGED_FIELD(m_Tag);
    MANAGED_METHOD(CalculateLayoutInputHorizontal).Virtual();
    MANAGED_METHOD(CalculateLayoutInputVertical).Virtual();
    MANAGED_METHOD(get_minWidth).Virtual();
    MANAGED_METHOD(get_preferredWidth).Virtual();
    MANAGED_METHOD(get_flexibleWidth).Virtual();
    MANAGED_METHOD(get_minHeight).Virtual();
    MANAGED_METHOD(get_preferredHeight).Virtual();
    MANAGED_METHOD(get_flexibleHeight).Virtual();
    MANAGED_METHOD(get_layoutPriority).Virtual();
}

MANAGED_REGISTER(uitest::EmptyLayoutGroup, uitest::kTestScriptAssembly, "", "EmptyLayoutGroup")
{
    builder.Implements<ZelvoEngine::UI::ILayoutGroup>();
    MANAGED_METHOD(SetLayoutHorizontal).Virtual();
    MANAGED_METHOD(SetLayoutVertical).Virtual();
}

MANAGED_REGISTER(uitest::VertexSpy, uitest::kTestScriptAssembly, "", "VertexSpy")
{
    builder.Implements<ZelvoEngine::UI::IVertexModifier>();
    MANAGED_METHOD(ModifyVertices).Virtual();
}

MANAGED_REGISTER(uitest::NestingShifter, uitest::kTestScriptAssembly, "", "NestingShifter")
{
    builder.Implements<ZelvoEngine::UI::IVertexModifier>();
    MANAGED_FIELD(m_Other);
    MANAGED_FIELD(m_Shift);
    MANAGED_METHOD(ModifyVertices).Virtual();
}

MANAGED_REGISTER(uitest::SpyAddingModifier, uitest::kTestScriptAssembly, "", "SpyAddingModifier")
{
    builder.Implements<ZelvoEngine::UI::IVertexModifier>();
    MANAGED_FIELD(m_Graphic);
    MANAGED_FIELD(m_Added);
    MANAGED_METHOD(ModifyVertices).Virtual();
}

// The block is empty because the class adds nothing to Graphic, but MakeGraphicOf still needs its
// managed class to create one.
MANAGED_REGISTER(uitest::PlainGraphic, uitest::kTestScriptAssembly, "", "PlainGraphic") {}

MANAGED_REGISTER(uitest::ResizingGraphic, uitest::kTestScriptAssembly, "", "ResizingGraphic")
{
    MANAGED_FIELD(m_FillSize);
    MANAGED_METHOD(FillVertices).Virtual();
}

MANAGED_REGISTER(uitest::TexturedGraphic, uitest::kTestScriptAssembly, "", "TexturedGraphic")
{
    MANAGED_FIELD(m_Texture);
    MANAGED_METHOD(get_mainTexture).Virtual();
}

MANAGED_REGISTER(uitest::RefusingFilter, uitest::kTestScriptAssembly, "", "RefusingFilter")
{
    builder.Implements<ZelvoEngine::ICanvasRaycastFilter>();
    MANAGED_FIELD(m_Refuse);
    MANAGED_METHOD(IsRaycastLocationValid).Virtual();
}
