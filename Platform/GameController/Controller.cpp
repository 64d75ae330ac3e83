#include "Platform/GameController/Controller.h"

namespace gamecontroller
{
void Controller::PressPause()
{
    // A copy: the handler may replace itself.
    const PausedHandler handler = m_PausedHandler;
    if (handler)
        handler(*this);
}
}  // namespace gamecontroller
