/*
 * Appends events at the back of a deque and takes them from the front, through one shared queue
 * built on first use.
 */
#include "Runtime/Utilities/GUIEventQueue.h"

void GUIEventQueue::QueueEvent(const InputEvent& event)
{
    if (event.GetType() == InputEvent::kInitialType)
        return;
    m_Events.push_back(event);
}

void GUIEventQueue::Remove(int index)
{
    if (index < 0 || index >= GetEventCount())
        return;
    m_Events.erase(m_Events.begin() + index);
}

bool GUIEventQueue::PopEvent(InputEvent& output)
{
    if (m_Events.empty())
        return false;
    // Copied before pop_front destroys the element.
    output = m_Events.front();
    m_Events.pop_front();
    return true;
}

GUIEventQueue& GetGUIEventQueue()
{
    static GUIEventQueue queue;
    return queue;
}
