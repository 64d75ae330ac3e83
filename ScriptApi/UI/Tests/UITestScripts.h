#pragma once
// A fixture with the scripting engine and the engine's calls for the UI library's tests, and a
// UI behaviour of the test assembly ("UITestScripts.dll") to put on game objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/UI/EventHandlers.h"
#include "ScriptApi/UI/UIBehaviour.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace uitest {
inline constexpr const char* kTestScriptAssembly = "UITestScripts.dll";

class Widget : public ZelvoEngine::UI::UIBehaviour {
    MANAGED_CLASS(Widget, ZelvoEngine::UI::UIBehaviour)
};

// Handles clicks and downs: each call appends "<object>:<event>" to s_Calls, then runs s_OnClick
// when it is set; throws after recording when m_Throw is set.
class EventRecorder : public ZelvoEngine::UI::UIBehaviour,
                      public ZelvoEngine::UI::IPointerClickHandler,
                      public ZelvoEngine::UI::IPointerDownHandler {
    MANAGED_CLASS(EventRecorder, ZelvoEngine::UI::UIBehaviour)
public:
    bool m_Throw = false;
    void OnPointerClick(managed::Ref<ZelvoEngine::UI::PointerEventData> eventData) override;
    void OnPointerDown(managed::Ref<ZelvoEngine::UI::PointerEventData> eventData) override;

    static std::vector<std::string> s_Calls;
    static std::vector<bool> s_DataWasNull;
    static std::function<void(EventRecorder&)> s_OnClick;

private:
    void Record(const char* event, bool dataIsNull);
};

class UITest : public ::testing::Test {
protected:
    UITest();
    ~UITest() override;

    // A game object with a Widget component; its script instance.
    managed::Ref<Widget> MakeWidget(const char* name);
    // A game object (under a parent when one is given) and a component of a script class on it.
    managed::Ref<ZelvoEngine::GameObject> MakeObject(const char* name, ZelvoEngine::GameObject* parent = nullptr);
    template <class T>
    managed::Ref<T> Add(const managed::Ref<ZelvoEngine::GameObject>& gameObject) {
        return managed::Cast<T>(AddScript(gameObject, T::StaticClass()));
    }
    void DestroyGameObjectOf(ZelvoEngine::Object& proxy);

    LogMessageCapture m_Log;

private:
    managed::Ref<managed::Object> AddScript(const managed::Ref<ZelvoEngine::GameObject>& gameObject, managed::Class* klass);
    std::vector<int> m_Made;
};
}  // namespace uitest
