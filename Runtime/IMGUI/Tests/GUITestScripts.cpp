/*
 * Keeps one call log and one table of setups by instance ID; a probe looks up its own setup, logs
 * name and event type, then runs the body.
 */
#include "Runtime/IMGUI/Tests/GUITestScripts.h"

#include "Runtime/Utilities/GUIState.h"
#include "Runtime/Utilities/InputEvent.h"

namespace guitest
{
std::vector<std::string>& GUICalls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

std::map<int32_t, GUIProbeSetup>& GUIProbeSetups()
{
    static std::map<int32_t, GUIProbeSetup> s_Setups;
    return s_Setups;
}

void GUIProbe::OnGUI()
{
    // A copy: the body may destroy this behaviour.
    const GUIProbeSetup setup = GUIProbeSetups()[GetInstanceID()];
    // A probe without a setup gets an empty one: nameless in the log, with no body.
    GUICalls().push_back(setup.name + ":" + std::to_string(GetGUIState().GetCurrentEvent().GetType()));
    if (setup.body)
        setup.body(*this);
}

managed::Image* OpenGUITestAssembly()
{
    (void)GUIProbe::StaticClass();
    return managed::Image::Get(kGUITestAssembly);
}
}  // namespace guitest

MANAGED_REGISTER(guitest::GUIProbe, guitest::kGUITestAssembly, "", "GUIProbe")
{
    MANAGED_METHOD(OnGUI);
}
