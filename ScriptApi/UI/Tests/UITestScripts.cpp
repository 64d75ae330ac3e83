#include "ScriptApi/UI/Tests/UITestScripts.h"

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
managed::Image* OpenTestScripts()
{
    RegisterScriptApiUIClasses();
    Widget::StaticClass();
    EventRecorder::StaticClass();
    return managed::Image::Get(kTestScriptAssembly);
}
}  // namespace

UITest::UITest()
{
    StartScriptingEngineOnce();
    static bool s_Ready = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        SetScriptAssemblyLoader(kTestScriptAssembly, &OpenTestScripts);
        CreateScriptManager({kEngineAssemblyName, kTestScriptAssembly});
        RegisterScriptingCalls();
        return true;
    }();
    (void)s_Ready;
}

UITest::~UITest()
{
    EventRecorder::s_Calls.clear();
    EventRecorder::s_DataWasNull.clear();
    EventRecorder::s_OnClick = nullptr;
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (auto* gameObject = dynamic_cast<::GameObject*>(::Object::IDToPointer(*it)))
            DestroyObjectHighLevel(gameObject, false);
}

managed::Ref<Widget> UITest::MakeWidget(const char* name)
{
    ::GameObject& gameObject = ScriptingCreateGameObject(name);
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

managed::Ref<managed::Object> UITest::AddScript(const managed::Ref<ZelvoEngine::GameObject>& gameObject, managed::Class* klass)
{
    auto* native = static_cast<::GameObject*>(gameObject->cachedPtr);
    ::Component* added = ScriptingAddComponentByType(*native, klass->GetSystemType());
    EXPECT_NE(added, nullptr);
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(added));
}

std::vector<std::string> EventRecorder::s_Calls;
std::vector<bool> EventRecorder::s_DataWasNull;
std::function<void(EventRecorder&)> EventRecorder::s_OnClick;

void EventRecorder::OnPointerClick(managed::Ref<ZelvoEngine::UI::PointerEventData> eventData)
{
    Record("click", eventData.IsNull());
    if (s_OnClick) s_OnClick(*this);
}

void EventRecorder::OnPointerDown(managed::Ref<ZelvoEngine::UI::PointerEventData> eventData)
{
    Record("down", eventData.IsNull());
}

void EventRecorder::Record(const char* event, bool dataIsNull)
{
    s_Calls.push_back(get_gameObject()->get_name()->ToUtf8() + ":" + event);
    s_DataWasNull.push_back(dataIsNull);
    if (m_Throw) managed::Throw<managed::InvalidOperationException>("handler failed");
}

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
    builder.Implements<ZelvoEngine::UI::IPointerClickHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerDownHandler>();
    MANAGED_FIELD(m_Throw);
    MANAGED_METHOD(OnPointerClick);
    MANAGED_METHOD(OnPointerDown);
}
