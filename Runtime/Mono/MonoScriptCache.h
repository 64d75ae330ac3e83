#pragma once
// What the engine caches per script class. Script-field serialization publishes its command
// table here once (by compare-and-swap); the cache owns the table and frees it with itself.

#include <atomic>

namespace managed
{
class Class;
}
struct CommandListTable;

class MonoScriptCache
{
public:
    explicit MonoScriptCache(managed::Class* scriptClass) : m_ScriptClass(scriptClass) {}
    ~MonoScriptCache();
    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;

    managed::Class* GetScriptClass() const { return m_ScriptClass; }

    // Null until the first transfer of a behaviour of this class publishes the table.
    std::atomic<CommandListTable*>& GetCommandTableSlot() { return m_CommandTable; }

private:
    managed::Class* m_ScriptClass;
    std::atomic<CommandListTable*> m_CommandTable{nullptr};
};
