/*
 * Owns the single global name table and the strings in it. Its creation and destruction are
 * registered with the static initialisers, and in between names look strings up by a linear
 * search. Entries are separate allocations reached through a growing pointer array.
 */
#include "Runtime/Core/SharedNameTable.h"

#include <cstring>
#include <new>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StaticInitializers.h"

namespace sharednametable_detail
{
SharedNameTable* g_Table = nullptr;
// Initialising this constant is what performs the registration; its value is not read here.
const bool g_Registered = RegisterStaticInitAndCleanup(nullptr, CreateSharedNameTable, DestroySharedNameTable, 0);
}  // namespace sharednametable_detail

using namespace sharednametable_detail;

SharedNameTable* GetSharedNameTable()
{
    return g_Table;
}

void CreateSharedNameTable()
{
    if (g_Table != nullptr)
        return;
    // The table is built in place in labelled memory, so destruction has to run the destructor by
    // hand and free with the same label.
    void* block = AllocateWithLabel(sizeof(SharedNameTable), alignof(SharedNameTable), kMemString);
    g_Table = new (block) SharedNameTable();
}

void DestroySharedNameTable()
{
    if (g_Table == nullptr)
        return;
    g_Table->~SharedNameTable();
    FreeWithLabel(g_Table, kMemString);
    g_Table = nullptr;
}

SharedNameTable::SharedNameTable()
{
    // The empty string must come first, because SharedNameString::SetEmpty takes entry 0.
    Add("");
    Add("TextMesh");
}

SharedNameTable::~SharedNameTable()
{
    for (int i = 0; i < m_Count; ++i)
        FreeWithLabel(m_Entries[i], kMemStaticString);
    FreeWithLabel(m_Entries, kMemDynamicArray);
}

const char* SharedNameTable::Find(const char* characters) const
{
    for (int i = 0; i < m_Count; ++i)
        if (std::strcmp(m_Entries[i], characters) == 0)
            return m_Entries[i];
    return nullptr;
}

void SharedNameTable::Add(const char* characters)
{
    if (m_Count == m_Capacity)
    {
        // Capacity goes 1, 2, 4, 8. Growth may move the pointer array but not the strings, so
        // pointers already held by names stay valid.
        int capacity = m_Capacity == 0 ? 1 : m_Capacity * 2;
        void* grown = ReallocateWithLabel(m_Entries, sizeof(char*) * static_cast<size_t>(capacity), alignof(char*),
                                          kMemDynamicArray);
        m_Entries = static_cast<char**>(grown);
        m_Capacity = capacity;
    }
    size_t size = std::strlen(characters) + 1;
    char* copy = static_cast<char*>(AllocateWithLabel(size, 16, kMemStaticString));
    std::memcpy(copy, characters, size);
    m_Entries[m_Count++] = copy;
}
