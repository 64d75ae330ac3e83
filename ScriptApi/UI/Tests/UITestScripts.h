#pragma once
// A fixture with the scripting engine and the engine's calls for the UI library's tests, and a
// UI behaviour of the test assembly ("UITestScripts.dll") to put on game objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/UI/BaseInputModule.h"
#include "ScriptApi/UI/BaseRaycaster.h"
#include "ScriptApi/UI/EventHandlers.h"
#include "ScriptApi/UI/RaycastResult.h"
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

// Handles select and deselect: each call appends "<object>:select" or "<object>:deselect" to
// EventRecorder::s_Calls, then runs s_OnSelection when it is set.
class SelectionRecorder : public ZelvoEngine::UI::UIBehaviour,
                          public ZelvoEngine::UI::ISelectHandler,
                          public ZelvoEngine::UI::IDeselectHandler {
    MANAGED_CLASS(SelectionRecorder, ZelvoEngine::UI::UIBehaviour)
public:
    void OnSelect(managed::Ref<ZelvoEngine::UI::BaseEventData> eventData) override;
    void OnDeselect(managed::Ref<ZelvoEngine::UI::BaseEventData> eventData) override;

    static std::function<void(SelectionRecorder&)> s_OnSelection;
};

// An input module whose answers the test sets; each call appends "<m_Name>:<call>" to s_Calls.
class ScriptedModule : public ZelvoEngine::UI::BaseInputModule {
    MANAGED_CLASS(ScriptedModule, ZelvoEngine::UI::BaseInputModule)
public:
    managed::Ref<managed::String> m_Name;
    bool m_Supported = true;
    bool m_WantsActivation = false;

    void Process() override { Record("process"); }
    bool ShouldActivateModule() override { return m_WantsActivation && BaseInputModule::ShouldActivateModule(); }
    void DeactivateModule() override { Record("deactivate"); }
    void ActivateModule() override { Record("activate"); }
    void UpdateModule() override { Record("tick"); }
    bool IsModuleSupported() override { return m_Supported; }

    static std::vector<std::string> s_Calls;

private:
    void Record(const char* call) { s_Calls.push_back(m_Name->ToUtf8() + ":" + call); }
};

// A raycaster without a camera that appends the hits the test gives it, as its own.
class ScriptedRaycaster : public ZelvoEngine::UI::BaseRaycaster {
    MANAGED_CLASS(ScriptedRaycaster, ZelvoEngine::UI::BaseRaycaster)
public:
    managed::Ref<managed::List<ZelvoEngine::UI::RaycastResult>> m_Hits = managed::New<managed::List<ZelvoEngine::UI::RaycastResult>>();
    int32_t m_SortOrderPriority = INT32_MIN;
    int32_t m_RenderOrderPriority = INT32_MIN;
    managed::Ref<ZelvoEngine::Camera> m_EventCamera;

    void Raycast(managed::Ref<ZelvoEngine::UI::PointerEventData> eventData,
                 managed::Ref<managed::List<ZelvoEngine::UI::RaycastResult>> results) override;
    managed::Ref<ZelvoEngine::Camera> get_eventCamera() override { return m_EventCamera; }
    int32_t get_sortOrderPriority() override { return m_SortOrderPriority; }
    int32_t get_renderOrderPriority() override { return m_RenderOrderPriority; }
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
    managed::Ref<managed::Object> AddScriptOfClass(const managed::Ref<ZelvoEngine::GameObject>& gameObject, managed::Class* klass)
    {
        return AddScript(gameObject, klass);
    }

    LogMessageCapture m_Log;

private:
    managed::Ref<managed::Object> AddScript(const managed::Ref<ZelvoEngine::GameObject>& gameObject, managed::Class* klass);
    std::vector<int> m_Made;
};
}  // namespace uitest
