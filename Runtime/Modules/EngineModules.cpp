/*
 * Holds the modules in a fixed array whose first g_ModuleCount entries are in use. Registration
 * appends to it, and the run walks it in that order, calling the class callback of a module before
 * its internal calls.
 */
#include "Runtime/Modules/EngineModules.h"

#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"

namespace enginemodules_detail
{
EngineModule g_Modules[kMaxEngineModules];
int g_ModuleCount = 0;

bool IsListed(const char* name)
{
    for (int i = 0; i < g_ModuleCount; ++i)
        if (std::strcmp(g_Modules[i].name, name) == 0)
            return true;
    return false;
}
}  // namespace enginemodules_detail

using namespace enginemodules_detail;

void RegisterModule(const EngineModule& module)
{
    // A null name becomes an empty one, so that the strcmp in IsListed always gets a string.
    const char* name = module.name != nullptr ? module.name : "";
    if (IsListed(name))
    {
        ErrorString(std::string("Engine module '") + name + "' is already registered");
        return;
    }
    if (g_ModuleCount == kMaxEngineModules)
    {
        ErrorString(std::string("Engine module '") + name + "' does not fit in the module list");
        return;
    }
    g_Modules[g_ModuleCount] = module;
    // Only the pointer is stored, so the name's characters must outlive the list entry.
    g_Modules[g_ModuleCount].name = name;
    ++g_ModuleCount;
}

int GetEngineModuleCount()
{
    return g_ModuleCount;
}

const EngineModule& GetEngineModule(int index)
{
    // The index must lie between 0 and the count less one.
    return g_Modules[index];
}

void ClearEngineModules()
{
    for (EngineModule& module : g_Modules)
        module = EngineModule();
    g_ModuleCount = 0;
}

void RunEngineModuleCallbacks()
{
    // The count is read again after each module, so that one registered meanwhile runs too.
    for (int i = 0; i < g_ModuleCount; ++i)
    {
        // Works on a copy, so both callbacks come from the same record even if the first one
        // changes the list.
        EngineModule module = g_Modules[i];
        if (module.registerClasses != nullptr)
            module.registerClasses();
        if (module.registerInternalCalls != nullptr)
            module.registerInternalCalls();
    }
}
