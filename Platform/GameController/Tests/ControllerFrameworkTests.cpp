/*
 * Checks the profiles and pause queue of the scripted controllers, then runs the SDL2 support on
 * whatever controllers the machine has and shuts SDL2 down under it.
 */
#include <gtest/gtest.h>

#include <vector>

#include <SDL.h>

#include "Platform/GameController/ScriptedControllers.h"
#include "Platform/GameController/SDLControllerFramework.h"

namespace
{
TEST(ScriptedControllers, PausePressesReachTheirHandlersAtTheNextUpdate)
{
    gamecontroller::ScriptedControllers controllers;
    gamecontroller::Controller& basic = controllers.Connect(false);
    gamecontroller::Controller& extended = controllers.Connect(true);
    EXPECT_NE(basic.GetGamepad(), nullptr);
    EXPECT_EQ(basic.GetExtendedGamepad(), nullptr);
    EXPECT_NE(extended.GetExtendedGamepad(), nullptr);
    EXPECT_NE(extended.GetGamepad(), nullptr);

    std::vector<gamecontroller::Controller*> paused;
    extended.SetControllerPausedHandler([&](gamecontroller::Controller& which) { paused.push_back(&which); });
    // Three presses give one call: the basic controller at 0 has no handler, and index 9 does not
    // exist.
    controllers.PressPause(1);
    controllers.PressPause(0);
    controllers.PressPause(9);
    EXPECT_TRUE(paused.empty());
    controllers.Update();
    EXPECT_EQ(paused, (std::vector<gamecontroller::Controller*>{&extended}));

    controllers.PressPause(1);
    // The press is still queued at this point. The reference named extended dangles from here on,
    // so the checks below use only basic.
    controllers.Disconnect(1);
    controllers.Update();
    EXPECT_EQ(paused.size(), 1u) << "a controller gone takes its press with it";
    EXPECT_EQ(controllers.GetControllers(), (std::vector<gamecontroller::Controller*>{&basic}));
}

TEST(SDLControllerFramework, ThisMachinesControllersAreListedWithoutFailing)
{
    std::unique_ptr<gamecontroller::SDLControllerFramework> framework = gamecontroller::SDLControllerFramework::Start();
    if (!framework)
        GTEST_SKIP() << "SDL2's game-controller subsystem does not start here";
    framework->Update();
    // With no controller attached the loop checks nothing and the test still passes.
    for (gamecontroller::Controller* controller : framework->GetControllers())
        EXPECT_NE(controller->GetGamepad(), nullptr);

    // The window backend's end shuts all of SDL2 down under the support; it then lists nothing.
    SDL_Quit();
    framework->Update();
    EXPECT_TRUE(framework->GetControllers().empty());
    // The destructor runs after SDL_Quit here and takes its early return, without closing any
    // handle.
    framework.reset();
}
}  // namespace
