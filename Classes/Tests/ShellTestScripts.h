#pragma once
// Script components of the shell's tests (assembly "ShellTestScripts.dll") and
// a fixture that starts the scripting side with them and makes game objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/MonoBehaviour.h"

class GameObject;

namespace shelltestscripts
{
inline constexpr const char* kAssembly = "ShellTestScripts.dll";

// What the receivers saw, as "<game object name>:<text>" ("<name>:(bare)" without a parameter).
std::vector<std::string>& Received();

class NativeReceiver : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NativeReceiver, ZelvoEngine::MonoBehaviour)
public:
    void OnNative(managed::Ref<managed::String> text);
    void Bare();
    // Records as "<name>:pressed <text>".
    void OnButtonPressed(managed::Ref<managed::String> text);
    // Records, then destroys its game object.
    void DestroySelf(managed::Ref<managed::String> text);
    // Records, then sends "OnNative" with the text and "+" to its own game object.
    void Resend(managed::Ref<managed::String> text);
    // The web view's answers: "<name>:success <title>" and "<name>:failure <description>".
    void PageLoadSuccess(managed::Ref<managed::String> text);
    void PageLoadFailure(managed::Ref<managed::String> text);
    // Runs inside OnNative after recording (null: nothing).
    static std::function<void()> s_DuringReceive;
};

// The scripting side with these scripts, once per process; game objects made here are destroyed
// with the fixture.
class ShellScriptsTest : public ::testing::Test
{
protected:
    ShellScriptsTest();
    ~ShellScriptsTest() override;

    // Active, with a Transform (and the parent when given).
    GameObject& Make(const char* name, GameObject* parent = nullptr);
    // A NativeReceiver component.
    void AddReceiver(GameObject& gameObject, bool enabled = true);

private:
    std::vector<int> m_Made;
};
}  // namespace shelltestscripts
