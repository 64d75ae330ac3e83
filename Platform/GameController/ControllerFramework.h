#pragma once
// The game-controller support of the machine: the connected controllers, in
// the order they were connected, with their element values as of the last
// update. An update also calls the pause handler of every controller whose
// pause button was pressed since the one before. Main thread.

#include <memory>
#include <vector>

#include "Platform/GameController/Controller.h"

namespace gamecontroller
{
class ControllerFramework
{
public:
    virtual ~ControllerFramework() = default;
    // Takes in connections, element values and pause presses.
    virtual void Update() = 0;
    // As of the last update.
    virtual std::vector<Controller*> GetControllers() const = 0;
};

// The process's support: SDL2's game controllers, or null when SDL2's
// game-controller subsystem does not start. Made on the first call.
ControllerFramework* LoadControllerFramework();
// Replaces what LoadControllerFramework answers (tests); null goes back to SDL2's.
void SetControllerFrameworkForTesting(std::unique_ptr<ControllerFramework> framework);
}  // namespace gamecontroller
