#include "Runtime/Serialize/RenamedFieldRegistry.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "Runtime/Core/Mutex.h"

namespace
{
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct RenamedFieldKeyLess
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        int byClass = std::strcmp(a.first, b.first);
        if (byClass != 0)
            return byClass < 0;
        return std::strcmp(a.second, b.second) < 0;
    }
};

typedef std::map<std::pair<const char*, const char*>, std::set<const char*, CStringLess>, RenamedFieldKeyLess>
    RenamedFieldMap;

RenamedFieldMap& Registry()
{
    static RenamedFieldMap registry;
    return registry;
}

Mutex& RegistryMutex()
{
    static Mutex mutex;
    return mutex;
}
}

void RegisterRenamedField(const char* className, const char* oldName, const char* newName)
{
    Mutex::AutoLock lock(RegistryMutex());
    Registry()[std::make_pair(className, newName)].insert(oldName);
}

std::vector<const char*> GetRenamedFieldOldNames(const char* className, const char* newName)
{
    Mutex::AutoLock lock(RegistryMutex());
    RenamedFieldMap::const_iterator found = Registry().find(std::make_pair(className, newName));
    if (found == Registry().end())
        return std::vector<const char*>();
    return std::vector<const char*>(found->second.begin(), found->second.end());
}
