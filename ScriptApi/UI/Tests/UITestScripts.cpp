#include "ScriptApi/UI/Tests/UITestScripts.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace uitest {

namespace {
managed::Image* OpenTestScripts()
{
    RegisterScriptApiUIClasses();
    Widget::StaticClass();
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
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (auto* gameObject = dynamic_cast<GameObject*>(Object::IDToPointer(*it)))
            DestroyObjectHighLevel(gameObject, false);
}

managed::Ref<Widget> UITest::MakeWidget(const char* name)
{
    GameObject& gameObject = ScriptingCreateGameObject(name);
    m_Made.push_back(gameObject.GetInstanceID());
    Component* added = ScriptingAddComponentByType(gameObject, Widget::StaticClass()->GetSystemType());
    EXPECT_NE(added, nullptr);
    return managed::Cast<Widget>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(added)));
}

void UITest::DestroyGameObjectOf(ZelvoEngine::Object& proxy)
{
    auto* component = static_cast<Component*>(proxy.cachedPtr);
    ASSERT_NE(component, nullptr);
    DestroyObjectHighLevel(component->GetGameObjectPtr(), false);
}

}  // namespace uitest

MANAGED_REGISTER(uitest::Widget, uitest::kTestScriptAssembly, "", "Widget") {}
