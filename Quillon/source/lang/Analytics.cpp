#include "Quillon/source/lang/Analytics.h"

#include <set>

#include "Quillon/source/lang/Clock.h"

namespace lang {
namespace analytics {

namespace {
std::set<Listener*>* g_listeners = nullptr;
}

void log(const std::string& name, const std::map<std::string, std::string>& parameters)
{
    std::set<Listener*>* listeners = g_listeners;
    if (listeners == nullptr)
        return;
    Event event{getEpochMillis(), name, parameters};
    for (Listener* listener : *listeners)
        listener->onEvent(event);
}

void addListener(Listener* listener)
{
    if (g_listeners == nullptr)
        g_listeners = new std::set<Listener*>();
    g_listeners->insert(listener);
}

void removeListener(Listener* listener)
{
    if (g_listeners == nullptr)
        return;
    g_listeners->erase(listener);
    if (g_listeners->empty())
    {
        delete g_listeners;
        g_listeners = nullptr;
    }
}

}
}
