#pragma once
// Script behaviours of the GUI tests (assembly "IMGUITestScripts.dll"): each
// records "<name>:<event type>" at every "OnGUI" call and then runs its body.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ScriptApi/Core/MonoBehaviour.h"

namespace guitest
{
inline constexpr const char* kGUITestAssembly = "IMGUITestScripts.dll";

managed::Image* OpenGUITestAssembly();

std::vector<std::string>& GUICalls();

class GUIProbe;

// What each probe records under and runs, by the behaviour's instance ID.
struct GUIProbeSetup
{
    std::string name;
    std::function<void(GUIProbe&)> body;
};
std::map<int32_t, GUIProbeSetup>& GUIProbeSetups();

class GUIProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(GUIProbe, ZelvoEngine::MonoBehaviour)
public:
    void OnGUI();
};
}  // namespace guitest
