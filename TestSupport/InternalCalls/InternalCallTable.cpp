#include "TestSupport/InternalCalls/InternalCallTable.h"

namespace testsupport {

InternalCallTable& InternalCallTable::Get() {
    static InternalCallTable* table = [] {
        auto* created = new InternalCallTable();
        ZelvoEngine::SetInternalCallResolver(&InternalCallTable::Resolve);
        return created;
    }();
    return *table;
}

void InternalCallTable::Unregister(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.erase(name);
}

int InternalCallTable::GetLookupCount(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Lookups.find(name);
    return found == m_Lookups.end() ? 0 : found->second;
}

int InternalCallTable::GetRequestCount(const std::string& signature) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Requests.find(signature);
    return found == m_Requests.end() ? 0 : found->second;
}

ZelvoEngine::InternalCallLookup InternalCallTable::Resolve(const char* signature) { return Get().Find(signature); }

ZelvoEngine::InternalCallLookup InternalCallTable::Find(const std::string& signature) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_Requests[signature];
    auto found = m_Entries.find(signature);
    if (found == m_Entries.end()) {
        std::size_t bracket = signature.find('(');
        if (bracket == std::string::npos) return {};
        found = m_Entries.find(signature.substr(0, bracket));
        if (found == m_Entries.end()) return {};
    }
    ++m_Lookups[found->first];
    return found->second;
}

}  // namespace testsupport
