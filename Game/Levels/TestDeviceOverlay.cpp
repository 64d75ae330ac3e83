/*
 * Each OnGUI call asks the installed link whether it is ready, then draws the button and, when
 * due, the label. A press sets the registering flag and hands the link a callback, whose result
 * OnRegistered stores on success before dropping the flag. The stored value, not the link, thus
 * decides between registered and not registered. Start has to run before OnGUI, as the sizes are
 * zero until then.
 */
#include "Game/Levels/TestDeviceOverlay.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/TestDeviceLink.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::TestDeviceOverlay, Game::kGameImage, "", "TestDeviceOverlay")
{
    MANAGED_FIELD(rowHeight).Private();
    MANAGED_FIELD(buttonWidth).Private();
    MANAGED_FIELD(registering).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnGUI);
    MANAGED_METHOD(Press);
    MANAGED_METHOD(OnRegistered);
    MANAGED_METHOD(Caption);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
TestDeviceLink* g_Link = nullptr;

bool IsRegistered() { return ProgressStore::GetBool(MANAGED_STR(TestDeviceOverlay::kRegisteredKey), false, ProgressStore::LocalStore, nullptr); }
}  // namespace

TestDeviceLink* TestDeviceLink::Get() { return g_Link; }

TestDeviceLink* TestDeviceLink::Install(TestDeviceLink* link)
{
    TestDeviceLink* previous = g_Link;
    g_Link = link;
    return previous;
}

void TestDeviceOverlay::Start()
{
    // Measured once: a 1920 by 1080 screen gives 180 and 384, so the button starts at 4 * 384 =
    // 1536 and ends at the right edge.
    rowHeight = static_cast<float>(ZelvoEngine::Screen::get_height()) / 6;
    buttonWidth = static_cast<float>(ZelvoEngine::Screen::get_width()) * 0.2f;
}

Ref<String> TestDeviceOverlay::Caption()
{
    TestDeviceLink* link = TestDeviceLink::Get();
    // A running registration hides the other states, even a stored success.
    const char* state = registering ? "registering"
                        : link == nullptr || !link->HasTestDevice() ? "no service"
                        : IsRegistered()                            ? "registered"
                                                                    : "not registered";
    const std::string name = link != nullptr ? link->GetTestDeviceName() : std::string();
    return String::FromUtf8("Test device " + name + ": " + state);
}

void TestDeviceOverlay::Press()
{
    TestDeviceLink* link = TestDeviceLink::Get();
    if (link == nullptr || !link->HasTestDevice() || registering)
        return;
    // Set before the call, so that a link answering at once leaves the flag cleared rather than
    // stuck.
    registering = true;
    Ref<TestDeviceOverlay> self(this);
    link->RegisterDevice(link->GetTestDeviceName(), [self](bool success) { self->OnRegistered(success); });
}

void TestDeviceOverlay::OnRegistered(bool success)
{
    // A failure stores nothing, and the button can then be pressed again.
    if (success)
        ProgressStore::SetBool(MANAGED_STR(kRegisteredKey), true, ProgressStore::LocalStore);
    registering = false;
}

void TestDeviceOverlay::OnGUI()
{
    TestDeviceLink* link = TestDeviceLink::Get();
    if (link == nullptr || !link->IsReady())
        return;
    // Read before the button, so a registration completed within the press shows its label from
    // the next call on.
    const bool registered = IsRegistered();
    if (ZelvoEngine::GUI::Button(ZelvoEngine::Rect(4 * buttonWidth, 0, buttonWidth, rowHeight), Caption()))
        Press();
    if (registered && !registering)
        ZelvoEngine::GUI::Label(ZelvoEngine::Rect(0, 0, static_cast<float>(ZelvoEngine::Screen::get_width()), rowHeight),
                                String::FromUtf8("Registered as test device " + link->GetTestDeviceName()));
}
}  // namespace Game
