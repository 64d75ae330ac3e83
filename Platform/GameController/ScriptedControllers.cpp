/*
 * Keeps a list of controllers that a test edits. PressPause only queues a controller, and Update
 * calls the queued handlers in the order of the presses. The queue holds plain pointers to
 * controllers the list owns, so Disconnect has to take a controller out of the queue before
 * freeing it.
 */
#include "Platform/GameController/ScriptedControllers.h"

#include <algorithm>

namespace gamecontroller
{
Controller& ScriptedControllers::Connect(bool extended)
{
    m_Controllers.push_back(std::make_unique<Controller>());
    Controller& controller = *m_Controllers.back();
    controller.SetGamepad(Gamepad());
    if (extended)
        controller.SetExtendedGamepad(ExtendedGamepad());
    return controller;
}

void ScriptedControllers::Disconnect(size_t index)
{
    if (index >= m_Controllers.size())
        return;
    Controller* gone = m_Controllers[index].get();
    m_PendingPauses.erase(std::remove(m_PendingPauses.begin(), m_PendingPauses.end(), gone), m_PendingPauses.end());
    m_Controllers.erase(m_Controllers.begin() + static_cast<std::ptrdiff_t>(index));
}

void ScriptedControllers::PressPause(size_t index)
{
    if (index < m_Controllers.size())
        m_PendingPauses.push_back(m_Controllers[index].get());
}

void ScriptedControllers::Update()
{
    while (!m_PendingPauses.empty())
    {
        Controller* controller = m_PendingPauses.front();
        // Taken off before the handler runs. The loop goes on until the queue is empty, so a press
        // made by a handler is still delivered in this update.
        m_PendingPauses.pop_front();
        controller->PressPause();
    }
}

std::vector<Controller*> ScriptedControllers::GetControllers() const
{
    std::vector<Controller*> list;
    for (const std::unique_ptr<Controller>& controller : m_Controllers)
        list.push_back(controller.get());
    return list;
}
}  // namespace gamecontroller
