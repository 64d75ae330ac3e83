/*
 * Maps class names to shared, read-only Class entries that hold a factory and protocol names. One
 * mutex guards the map; lookup hands out shared ownership, so an entry found earlier survives
 * unregisterClass. Instantiation runs on that entry without the lock, so a factory may itself use
 * the registry.
 */
#include "Platform/ClassRegistry/ClassRegistry.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace classregistry
{
namespace
{
struct Registry
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Class>> classes;
};

Registry& registry()
{
    // Never destroyed: registrations may be looked up while the process ends.
    static Registry* instance = new Registry();
    return *instance;
}
}  // namespace

Object::~Object() = default;

bool Class::conformsTo(const std::string& protocol) const
{
    return std::find(protocols.begin(), protocols.end(), protocol) != protocols.end();
}

// Null when the class was registered with an empty factory.
ObjectPtr Class::instantiate() const
{
    return factory ? factory() : nullptr;
}

void registerClass(const std::string& name, const Factory& factory, const std::vector<std::string>& protocols)
{
    auto entry = std::make_shared<Class>();
    entry->name = name;
    entry->factory = factory;
    entry->protocols = protocols;
    std::lock_guard<std::mutex> lock(registry().mutex);
    // A second registration under the same name replaces the first; holders of the old entry keep
    // it.
    registry().classes[name] = std::move(entry);
}

void unregisterClass(const std::string& name)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().classes.erase(name);
}

std::shared_ptr<const Class> lookup(const std::string& name)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    const auto found = registry().classes.find(name);
    return found != registry().classes.end() ? found->second : nullptr;
}
}  // namespace classregistry
