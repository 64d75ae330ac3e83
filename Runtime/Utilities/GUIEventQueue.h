#pragma once
// The input events waiting for the immediate-mode GUI, oldest first. The shell
// queues them during its input update, the GUI pass and scripts take them, and
// the player loop empties the queue at the end of every frame. Main thread.

#include <deque>

#include "Runtime/Utilities/InputEvent.h"

class GUIEventQueue
{
public:
    // Appends a copy; an event of the initial (ignored) type is dropped.
    void QueueEvent(const InputEvent& event);
    int GetEventCount() const { return static_cast<int>(m_Events.size()); }
    // Index from the oldest; the caller keeps the index below the count.
    const InputEvent& Get(int index) const { return m_Events[static_cast<size_t>(index)]; }
    // Indices outside the queue are ignored.
    void Remove(int index);
    // False when empty; otherwise the oldest event moves into output.
    bool PopEvent(InputEvent& output);
    void Clear() { m_Events.clear(); }

private:
    std::deque<InputEvent> m_Events;
};

GUIEventQueue& GetGUIEventQueue();
