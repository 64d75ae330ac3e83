#pragma once
// Analytics events: log hands each event to every registered listener on the
// calling thread; without listeners it returns at once. Listeners may be added
// and removed while other threads log: removal waits until no delivery to the
// old set of listeners is under way, so a removed listener is never called
// again. A listener must therefore not remove a listener from inside onEvent.

#include <cstdint>
#include <map>
#include <string>

namespace lang {
namespace analytics {

// Valid only during the listener's call.
struct Event
{
    int64_t time;  // milliseconds since 1970, same base as the log
    std::string name;
    std::map<std::string, std::string> parameters;
};

// Listeners are called concurrently when several threads log.
class Listener
{
public:
    virtual void onEvent(const Event& event) = 0;
    // An event whose parameters the listener adds to the events it receives.
    virtual void setTemplateEvent(const Event& event) { (void)event; }
    virtual ~Listener() = default;
};

void log(const std::string& name, const std::map<std::string, std::string>& parameters);

// A listener is registered at most once.
void addListener(Listener* listener);
void removeListener(Listener* listener);

}
}
