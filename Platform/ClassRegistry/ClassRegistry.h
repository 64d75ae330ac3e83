#pragma once
// Classes looked up by name at run time, as the platform's object runtime
// finds them: each registration gives a factory of new instances and the
// protocols they conform to. A name without a registration is a class that
// does not exist. Callers turn an instance into the protocol's interface with
// std::dynamic_pointer_cast. Any thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace classregistry
{
// The root of every registered class's instances, shared by reference.
class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object();
};

using ObjectPtr = std::shared_ptr<Object>;
using Factory = std::function<ObjectPtr()>;

struct Class
{
    std::string name;
    Factory factory;
    std::vector<std::string> protocols;

    bool conformsTo(const std::string& protocol) const;
    // A new instance (alloc and init); null when the factory makes none.
    ObjectPtr instantiate() const;
};

// Replaces an earlier registration of the name.
void registerClass(const std::string& name, const Factory& factory, const std::vector<std::string>& protocols);
void unregisterClass(const std::string& name);
// Null when no class of that name exists.
std::shared_ptr<const Class> lookup(const std::string& name);
}  // namespace classregistry
