#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

#include "Runtime/Mono/ScriptingWrappers.h"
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
std::vector<std::string> RebuildRecorder::s_Rebuilds;
std::function<void(RebuildRecorder&, ZelvoEngine::UI::CanvasUpdate)> RebuildRecorder::s_OnRebuild;

void RebuildRecorder::Rebuild(ZelvoEngine::UI::CanvasUpdate executing)
{
    s_Rebuilds.push_back(get_gameObject()->get_name()->ToUtf8() + ":" + std::to_string(int(executing)));
    if (s_OnRebuild)
        s_OnRebuild(*this, executing);
}

void RegisterCanvasTestScripts()
{
    RebuildRecorder::StaticClass();
    SizedElement::StaticClass();
    EmptyLayoutGroup::StaticClass();
    PlainGraphic::StaticClass();
    RefusingFilter::StaticClass();
}

namespace
{
std::vector<int>& MadeRoots()
{
    static std::vector<int> s_Made;
    return s_Made;
}
}  // namespace

CanvasUITest::CanvasUITest() { ResetCanvasScripts(); }

CanvasUITest::~CanvasUITest()
{
    for (auto it = MadeRoots().rbegin(); it != MadeRoots().rend(); ++it)
        if (auto* gameObject = dynamic_cast<::GameObject*>(::Object::IDToPointer(*it)))
            DestroyObjectHighLevel(gameObject, false);
    MadeRoots().clear();
    // Queued elements of destroyed objects drop out at the next update.
    RunCanvasUpdate();
    ResetCanvasScripts();
}

void CanvasUITest::ResetCanvasScripts()
{
    RebuildRecorder::s_Rebuilds.clear();
    RebuildRecorder::s_OnRebuild = nullptr;
}

managed::Ref<ZelvoEngine::GameObject> CanvasUITest::MakeRect(const char* name, const managed::Ref<ZelvoEngine::GameObject>& parent)
{
    ::GameObject& gameObject = CreateGameObjectWithComponents(name, {"RectTransform"});
    auto proxy = managed::Cast<ZelvoEngine::GameObject>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(&gameObject)));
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
    canvas.SetEnabled(false);
    canvas.SetRenderMode(renderMode);
    canvas.SetEnabled(true);
    return gameObject;
}

managed::Ref<PlainGraphic> CanvasUITest::MakeGraphic(const char* name, const managed::Ref<ZelvoEngine::GameObject>& parent,
                                                     ZelvoEngine::Vector2 position, ZelvoEngine::Vector2 size)
{
    managed::Ref<ZelvoEngine::GameObject> gameObject = MakeRect(name, parent);
    AddComponentByName(Native(gameObject), "CanvasRenderer", nullptr);
    auto rect = managed::As<ZelvoEngine::RectTransform>(gameObject->get_transform());
    rect->set_sizeDelta(size);
    rect->set_anchoredPosition(position);
    return Add<PlainGraphic>(gameObject);
}

::GameObject& CanvasUITest::Native(const managed::Ref<ZelvoEngine::GameObject>& gameObject)
{
    return *static_cast<::GameObject*>(gameObject->cachedPtr);
}

::Canvas& CanvasUITest::NativeCanvas(const managed::Ref<ZelvoEngine::GameObject>& gameObject)
{
    return *static_cast<::Canvas*>(Native(gameObject).QueryComponentDerivedFrom(kCanvasClassID));
}

void CanvasUITest::RunCanvasUpdate()
{
    ZelvoEngine::Canvas::SendWillRenderCanvases();
    if (CanvasManager* manager = GetCanvasManagerPtr())
        for (::Canvas* canvas : manager->GetRootCanvases())
            canvas->Prepare();
}
}  // namespace uitest

MANAGED_REGISTER(uitest::RebuildRecorder, uitest::kTestScriptAssembly, "", "RebuildRecorder")
{
    builder.Implements<ZelvoEngine::UI::ICanvasElement>();
    MANAGED_METHOD(Rebuild).Virtual();
    MANAGED_METHOD(get_transform).Virtual();
    MANAGED_METHOD(IsDestroyed).Virtual();
}

MANAGED_REGISTER(uitest::SizedElement, uitest::kTestScriptAssembly, "", "SizedElement")
{
    builder.Implements<ZelvoEngine::UI::ILayoutElement>();
    MANAGED_FIELD(m_Min);
    MANAGED_FIELD(m_Preferred);
    MANAGED_FIELD(m_Flexible);
    MANAGED_FIELD(m_Priority);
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

MANAGED_REGISTER(uitest::PlainGraphic, uitest::kTestScriptAssembly, "", "PlainGraphic") {}

MANAGED_REGISTER(uitest::RefusingFilter, uitest::kTestScriptAssembly, "", "RefusingFilter")
{
    builder.Implements<ZelvoEngine::ICanvasRaycastFilter>();
    MANAGED_FIELD(m_Refuse);
    MANAGED_METHOD(IsRaycastLocationValid).Virtual();
}
