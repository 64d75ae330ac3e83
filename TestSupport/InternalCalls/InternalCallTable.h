#pragma once
// A stand-in for the engine's internal-call registry: test functions registered under the short
// names the engine uses ("ZelvoEngine.Time::get_deltaTime"), looked up by full signature with the
// registry's rule (the whole name, then the part before the first "("). One table per process:
// slots keep what they resolved, so a test registers each name once, with a function that reads
// the state the test sets.
#include <map>
#include <mutex>
#include <string>
#include <typeinfo>

#include "ScriptApi/Binding/InternalCall.h"

namespace testsupport {

class InternalCallTable {
public:
    // The table, installed as the resolver on first use.
    static InternalCallTable& Get();

    // Registers (or replaces) a function under a short name; returns true so that a static
    // initialiser can call it.
    template <class F>
    bool Register(const std::string& name, F* function) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries[name] = {reinterpret_cast<ZelvoEngine::InternalCallFunction>(function), &typeid(F*)};
        return true;
    }
    void Unregister(const std::string& name);
    // How often a name (short form) has been found since the process started.
    int GetLookupCount(const std::string& name) const;
    // How often a full signature has been asked for.
    int GetRequestCount(const std::string& signature) const;

private:
    InternalCallTable() = default;
    static ZelvoEngine::InternalCallLookup Resolve(const char* signature);
    ZelvoEngine::InternalCallLookup Find(const std::string& signature);

    mutable std::mutex m_Mutex;
    std::map<std::string, ZelvoEngine::InternalCallLookup> m_Entries;
    std::map<std::string, int> m_Lookups;
    std::map<std::string, int> m_Requests;
};

}  // namespace testsupport
