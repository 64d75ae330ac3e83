#pragma once

namespace svc {
namespace analytics {

// Hears of every batch of events pushed into or popped from an event queue.
class EventQueueListener
{
public:
    enum Kind
    {
        Pushed = 0,  // another batch of events was pushed
        Popped = 1,  // another batch was popped
    };

    virtual void onQueueEvent(int kind) = 0;

protected:
    ~EventQueueListener() = default;
};

}
}
