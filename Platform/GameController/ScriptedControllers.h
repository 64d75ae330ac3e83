#pragma once
// Game controllers a test scripts: it connects controllers with either
// profile, sets their element values and presses their pause buttons; a press
// reaches the pause handler at the next update, as with real controllers.

#include <deque>
#include <memory>
#include <vector>

#include "Platform/GameController/ControllerFramework.h"

namespace gamecontroller
{
class ScriptedControllers : public ControllerFramework
{
public:
    // With the basic profile, and the extended one too when asked.
    Controller& Connect(bool extended);
    void Disconnect(size_t index);
    // Out-of-range indices are ignored.
    void PressPause(size_t index);
    void Update() override;
    std::vector<Controller*> GetControllers() const override;

private:
    std::vector<std::unique_ptr<Controller>> m_Controllers;
    std::deque<Controller*> m_PendingPauses;
};
}  // namespace gamecontroller
