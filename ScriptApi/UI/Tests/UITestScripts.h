#pragma once
// A fixture with the scripting engine and the engine's calls for the UI library's tests, and a
// UI behaviour of the test assembly ("UITestScripts.dll") to put on game objects.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/UI/UIBehaviour.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace uitest {
inline constexpr const char* kTestScriptAssembly = "UITestScripts.dll";

class Widget : public ZelvoEngine::UI::UIBehaviour {
    MANAGED_CLASS(Widget, ZelvoEngine::UI::UIBehaviour)
};

class UITest : public ::testing::Test {
protected:
    UITest();
    ~UITest() override;

    // A game object with a Widget component; its script instance.
    managed::Ref<Widget> MakeWidget(const char* name);
    void DestroyGameObjectOf(ZelvoEngine::Object& proxy);

    LogMessageCapture m_Log;

private:
    std::vector<int> m_Made;
};
}  // namespace uitest
