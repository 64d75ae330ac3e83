#pragma once
// Game controllers through SDL2: every joystick SDL2 knows as a game
// controller, opened when it appears and closed when it goes. Every one offers
// the basic profile, and those with a right stick and triggers the extended
// one too; the start button is the pause button.

#include <memory>
#include <vector>

#include "Platform/GameController/ControllerFramework.h"

struct _SDL_GameController;

namespace gamecontroller
{
class SDLControllerFramework : public ControllerFramework
{
public:
    // Null when SDL2's game-controller subsystem does not start.
    static std::unique_ptr<SDLControllerFramework> Start();
    ~SDLControllerFramework() override;

    void Update() override;
    std::vector<Controller*> GetControllers() const override;

private:
    struct Entry
    {
        _SDL_GameController* handle = nullptr;
        int instance = -1;
        bool startWasDown = false;
        std::unique_ptr<Controller> controller;
    };

    SDLControllerFramework() = default;
    void SyncConnected();
    static void ReadElements(Entry& entry);

    std::vector<Entry> m_Entries;
};
}  // namespace gamecontroller
