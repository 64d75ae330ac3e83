/*
 * Keeps a table from method names to engine functions with their C++ types, and a separate list of
 * the calls that script-level classes declare. InternalCall constructors extend the list through
 * DeclareInternalCall and registration fills the table. A wrapper's first call goes through
 * ResolveInternalCallChecked, which hands out a function only when its registered type equals the
 * type to call through. CheckDeclaredInternalCalls compares the list with the table, so it belongs
 * after registration. Table access happens under TableMutex.
 */
#include "Runtime/Mono/InternalCalls.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/ScriptingExceptions.h"

namespace internalcalls_detail
{
struct Entry
{
    InternalCallFunction function;
    const std::type_info* type;
};

// Filled at start-up on the main thread; resolved from script code later. The lock keeps a
// wrapper resolving on a finalizer or loading thread safe while a test registers.
std::mutex& TableMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

std::map<std::string, Entry>& Table()
{
    static std::map<std::string, Entry> s_Table;
    return s_Table;
}

// Built on first use, so InternalCall objects constructed during static initialisation find it
// ready whatever the order of the translation units.
std::vector<DeclaredInternalCall>& Declared()
{
    static std::vector<DeclaredInternalCall> s_Declared;
    return s_Declared;
}

// The caller holds TableMutex for as long as it uses the result, which points into the map, and
// passes a non-null signature. For "A::B(C)" the second lookup uses "A::B"; a signature without
// "(" gets just the exact lookup.
const Entry* Find(const char* signature)
{
    std::map<std::string, Entry>& table = Table();
    auto found = table.find(signature);
    if (found != table.end())
        return &found->second;
    const char* parenthesis = std::strchr(signature, '(');
    if (parenthesis == nullptr)
        return nullptr;
    found = table.find(std::string(signature, parenthesis));
    return found != table.end() ? &found->second : nullptr;
}

bool IsAwaited(const char* signature)
{
    for (const AwaitedInternalCall& awaited : GetAwaitedInternalCalls())
        if (std::strcmp(awaited.signature, signature) == 0)
            return true;
    return false;
}

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. When it
    // fails, the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string MismatchText(const char* signature, const std::type_info& registered, const std::type_info& expected)
{
    return std::string("Internal call ") + signature + " is registered as " + TypeName(registered) +
           " but called as " + TypeName(expected);
}
}  // namespace internalcalls_detail

using namespace internalcalls_detail;

void RegisterInternalCallUntyped(const char* name, InternalCallFunction function, const std::type_info& type)
{
    std::lock_guard<std::mutex> lock(TableMutex());
    Table()[name] = Entry{function, &type};
}

InternalCallFunction ResolveInternalCall(const char* signature)
{
    if (signature == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(TableMutex());
    const Entry* entry = Find(signature);
    return entry != nullptr ? entry->function : nullptr;
}

const std::type_info* ResolveInternalCallType(const char* signature)
{
    if (signature == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(TableMutex());
    const Entry* entry = Find(signature);
    return entry != nullptr ? entry->type : nullptr;
}

InternalCallFunction ResolveInternalCallChecked(const char* signature, const std::type_info& expected)
{
    // The entry is copied under the lock and judged after its release, so building and logging the
    // text does not hold up other threads that resolve.
    Entry entry{nullptr, nullptr};
    {
        std::lock_guard<std::mutex> lock(TableMutex());
        if (const Entry* found = signature != nullptr ? Find(signature) : nullptr)
            entry = *found;
    }
    if (entry.function == nullptr)
        return nullptr;
    // This compares types, not pointers: one type can have several type_info objects across shared
    // libraries.
    if (*entry.type != expected)
    {
        ErrorString(MismatchText(signature, *entry.type, expected));
        return nullptr;
    }
    return entry.function;
}

int GetRegisteredInternalCallCount()
{
    std::lock_guard<std::mutex> lock(TableMutex());
    return static_cast<int>(Table().size());
}

// An InternalCall that has already resolved keeps its function, so emptying the table affects only
// calls that have not resolved yet.
void ClearInternalCalls()
{
    std::lock_guard<std::mutex> lock(TableMutex());
    Table().clear();
}

const std::vector<DeclaredInternalCall>& GetDeclaredInternalCalls()
{
    return Declared();
}

// The list keeps the pointer and not a copy of the text, so the signature must outlive it, as a
// string literal does.
void DeclareInternalCall(const char* signature, const std::type_info& type)
{
    Declared().push_back(DeclaredInternalCall{signature, &type});
}

const std::vector<AwaitedInternalCall>& GetAwaitedInternalCalls()
{
    // IsAwaited compares whole strings, so an entry needs the declared text including its
    // parameter list.
    static const std::vector<AwaitedInternalCall> s_Awaited = {
        {"ZelvoEngine.TerrainCollider::set_terrainData(ZelvoEngine.TerrainData)",
         "the terrain module, which is not built yet"},
        {"ZelvoEngine.TerrainData::HasUser(ZelvoEngine.GameObject)", "the terrain module"},
    };
    return s_Awaited;
}

std::vector<std::string> CheckDeclaredInternalCalls()
{
    std::vector<std::string> problems;
    for (const DeclaredInternalCall& declared : Declared())
    {
        const std::type_info* registered = ResolveInternalCallType(declared.signature);
        // Being awaited excuses only a missing function: once one is registered, its type is
        // checked like the rest.
        if (registered == nullptr && IsAwaited(declared.signature))
            continue;
        if (registered == nullptr)
            problems.push_back(std::string("Internal call ") + declared.signature + " is not registered");
        else if (*registered != *declared.type)
            problems.push_back(MismatchText(declared.signature, *registered, *declared.type));
    }
    return problems;
}

void RaiseMissingInternalCall(const char* signature)
{
    RaiseZelvoException("Internal call %s could not be resolved", signature);
}
