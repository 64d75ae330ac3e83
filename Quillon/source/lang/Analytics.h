#pragma once
// Analytics events: log hands each event to every registered listener on the
// calling thread; without listeners it returns at once.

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

class Listener
{
public:
    virtual void onEvent(const Event& event) = 0;
    virtual ~Listener() = default;
};

void log(const std::string& name, const std::map<std::string, std::string>& parameters);

void addListener(Listener* listener);
void removeListener(Listener* listener);

}
}
