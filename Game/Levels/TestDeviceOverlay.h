#pragma once
// TestDeviceOverlay: an on-screen button that registers the device as a test device with the cloud
// services (through the TestDeviceLink), with its state, and a label once it is registered. A
// second press while a registration runs does nothing.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class TestDeviceOverlay : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TestDeviceOverlay, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kRegisteredKey = "TestDeviceRegistered";

    void Start();
    void OnGUI();
    // The button's press: starts a registration unless one runs or there is no service.
    void Press();
    void OnRegistered(bool success);
    // The button's caption for the current state.
    managed::Ref<managed::String> Caption();

    float rowHeight = 0;
    float buttonWidth = 0;
    bool registering = false;
};
}  // namespace Game
