/*
 * Moves the serialized fields of script objects by running prepared command lists instead of
 * walking the class on each transfer. The four TransferScriptFields functions pick the list of
 * their kind from the class's shared record, where GetScriptFieldCommands builds the whole table
 * on first use and publishes it without a lock. RunScriptFieldCommands then calls each command's
 * routine with a context holding the instance, the transfer and the position in the list. Without
 * a record, a temporary list is built for the one call.
 */
#include "Runtime/Mono/ScriptFieldCommands.h"

#include <atomic>
#include <cstring>
#include <new>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldWalk.h"

ScriptFieldCommandList::~ScriptFieldCommandList()
{
    // Returns the memory only and runs no destructors on the commands. Reserve and AppendRange
    // also move them as raw bytes, so ScriptFieldCommand has to stay trivially copyable.
    FreeWithLabel(m_Commands, kMemDynamicArray);
}

bool ScriptFieldCommandList::Reserve(size_t capacity)
{
    if (capacity <= m_Capacity)
        return true;
    // Kept in a local first, so that a failed allocation leaves pointer, count and capacity as
    // they were.
    void* grown = ReallocateWithLabel(m_Commands, capacity * sizeof(ScriptFieldCommand), kDefaultMemoryAlignment,
                                      kMemDynamicArray);
    if (grown == nullptr)
        return false;
    m_Commands = static_cast<ScriptFieldCommand*>(grown);
    m_Capacity = capacity;
    return true;
}

void ScriptFieldCommandList::Append(const ScriptFieldCommand& command)
{
    // Grows by doubling: 1, 2, 4, 8. If growing fails, the command is not added and the count
    // stays the same.
    if (m_Count == m_Capacity && !Reserve(m_Capacity == 0 ? 1 : m_Capacity * 2))
        return;
    m_Commands[m_Count++] = command;
}

// Adds the whole range or, when memory runs out, none of it. The range must not lie inside this
// list, because Reserve may move the buffer before the copy.
void ScriptFieldCommandList::AppendRange(const ScriptFieldCommand* first, size_t count)
{
    if (count == 0)
        return;
    size_t needed = m_Count + count;
    size_t capacity = m_Capacity == 0 ? 1 : m_Capacity;
    // With capacity 4, 3 commands present and 6 to add, 9 are needed and the capacity goes 4, 8,
    // 16.
    while (capacity < needed)
        capacity *= 2;
    if (!Reserve(capacity))
        return;
    std::memcpy(m_Commands + m_Count, first, count * sizeof(ScriptFieldCommand));
    m_Count = needed;
}

// The result points into the table and is valid only as long as the table is. Null means no entry
// has the key; a kind without commands still has an entry, with an empty list.
const ScriptFieldCommandList* CommandListTable::Find(uint16_t key) const
{
    for (int i = 0; i < count; ++i)
        if (entries[i].key == key)
            return &entries[i].list;
    return nullptr;
}

void DestroyCommandListTable(CommandListTable* table)
{
    if (table == nullptr)
        return;
    // The table was created with placement new in labelled memory, so the destructor is called by
    // hand before the memory goes back under the same label.
    table->~CommandListTable();
    FreeWithLabel(table, kMemMono);
}

// Hands a routine the next commands as its own range and moves the position past them, so the
// surrounding loop does not run them again. The count is clamped to what is left: with 5 commands
// remaining, 3 claims three, 9 claims five, and a negative count claims none.
void CommandRunContext::ClaimCommands(int32_t count, const ScriptFieldCommand*& first, const ScriptFieldCommand*& last)
{
    first = current;
    size_t available = static_cast<size_t>(end - current);
    size_t taken = count < 0 ? 0 : static_cast<size_t>(count);
    last = current + (taken < available ? taken : available);
    current = last;
}

void RunScriptFieldCommands(CommandRunContext& context)
{
    while (context.current != context.end)
    {
        // The position moves on before the routine runs, so a ClaimCommands call inside the
        // routine starts at the command after this one. The loop ends on equality, which relies on
        // the position never passing the end.
        const ScriptFieldCommand& command = *context.current++;
        command.routine(command, context);
    }
}

void RunNestedScriptFieldCommands(const ScriptFieldCommand* first, const ScriptFieldCommand* last,
                                  CommandRunContext& parent, char* instance, bool instanceIsObject,
                                  managed::Class* klass)
{
    // A copy, so the nested run goes on with the same transfer but leaves the parent's position
    // and instance alone. The holder is cleared because it belongs to the parent's instance.
    CommandRunContext nested = parent;
    nested.instanceIsObject = instanceIsObject;
    nested.instance = instance;
    nested.klass = klass;
    nested.current = first;
    nested.end = last;
    nested.holder = nullptr;
    RunScriptFieldCommands(nested);
}

namespace scriptfieldcommands_detail
{
// The last argument is false in both calls made here.
typedef void (*BuildCommandsFunction)(const FieldWalkState&, ScriptFieldCommandList&, bool);

struct KindBuilder
{
    uint16_t key;
    BuildCommandsFunction build;
};

// The order in which a class's table is filled.
const KindBuilder kKindBuilders[] = {
    {kTransferKindRead, &BuildReadCommands},
    {kTransferKindWrite, &BuildWriteCommands},
    {kTransferKindTypeTree, &BuildTypeTreeCommands},
    {kTransferKindRemap, &BuildRemapCommands},
};

// At the root the current class and the root class are the same and the depth is 0.
FieldWalkState RootWalkState(managed::Class* scriptClass)
{
    FieldWalkState state{};
    state.currentClass = scriptClass;
    state.rootClass = scriptClass;
    state.common = &GetMonoManager().GetCommonClasses();
    state.depth = 0;
    return state;
}

// Builds a single kind, for callers without a record to keep a full table in. A key without a
// builder leaves the list empty.
void BuildCommandsOfKind(managed::Class* scriptClass, uint16_t key, ScriptFieldCommandList& list)
{
    for (const KindBuilder& builder : kKindBuilders)
        if (builder.key == key)
            builder.build(RootWalkState(scriptClass), list, false);
}

CommandListTable* BuildCommandListTable(managed::Class* scriptClass)
{
    void* memory = AllocateWithLabel(sizeof(CommandListTable), 16, kMemMono);
    if (memory == nullptr)
        return nullptr;
    auto* table = new (memory) CommandListTable();
    for (const KindBuilder& builder : kKindBuilders)
    {
        CommandListTable::Entry& entry = table->entries[table->count++];
        entry.key = builder.key;
        // For a null class the entries still get their keys, so Find succeeds and returns an empty
        // list.
        if (scriptClass != nullptr)
            builder.build(RootWalkState(scriptClass), entry.list, false);
    }
    return table;
}

// The key must name the kind that belongs to Transfer, because the routines in the list are chosen
// by key alone. The public functions below keep each pair together.
template <class Transfer>
void TransferScriptFields(Transfer& transfer, uint16_t key, managed::Object* instance, managed::Class* scriptClass,
                          MonoScriptCache* cache)
{
    if (scriptClass == nullptr)
        return;
    // Declared outside the block that fills it, since list may point to it until the commands have
    // run.
    ScriptFieldCommandList temporary;
    const ScriptFieldCommandList* list = GetScriptFieldCommands(cache, key);
    if (cache == nullptr)
    {
        BuildCommandsOfKind(scriptClass, key, temporary);
        list = &temporary;
    }
    // A null list means that the table could not be allocated or has no such kind; nothing is
    // transferred then.
    if (list == nullptr || list->IsEmpty())
        return;
    CommandRunContext context{};
    context.instanceIsObject = true;
    context.instance = reinterpret_cast<char*>(instance);
    context.klass = scriptClass;
    context.current = list->begin();
    context.end = list->end();
    context.transfer = &transfer;
    RunScriptFieldCommands(context);
}
}  // namespace scriptfieldcommands_detail

using scriptfieldcommands_detail::BuildCommandListTable;
using scriptfieldcommands_detail::TransferScriptFields;

// The list belongs to the record, so the caller must keep its reference to the record while using
// it. Null comes back without a record or when the table cannot be allocated; in the latter case
// the slot stays null and the next call tries again.
const ScriptFieldCommandList* GetScriptFieldCommands(MonoScriptCache* cache, uint16_t kindKey)
{
    if (cache == nullptr)
        return nullptr;
    std::atomic<CommandListTable*>& slot = cache->GetCommandTableSlot();
    // Acquire pairs with the release in the exchange below, so a thread that sees the pointer also
    // sees the filled table.
    CommandListTable* table = slot.load(std::memory_order_acquire);
    if (table == nullptr)
    {
        CommandListTable* built = BuildCommandListTable(cache->GetScriptClass());
        if (built == nullptr)
            return nullptr;
        CommandListTable* expected = nullptr;
        // Several threads may build at once, but only the first to swap out the null publishes its
        // table. For the others the exchange fails and stores the winner's pointer in expected;
        // they destroy their own table and use that one, so all threads share a single table.
        if (slot.compare_exchange_strong(expected, built, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            table = built;
        }
        else
        {
            DestroyCommandListTable(built);
            table = expected;
        }
    }
    return table->Find(kindKey);
}

// The four functions differ only in the transfer type and its matching key. A null script class
// makes them do nothing.
void TransferScriptFieldsWrite(BinaryWriteTransfer& transfer, managed::Object* instance, managed::Class* scriptClass,
                               MonoScriptCache* cache)
{
    TransferScriptFields(transfer, kTransferKindWrite, instance, scriptClass, cache);
}

void TransferScriptFieldsRead(BinaryReadTransfer& transfer, managed::Object* instance, managed::Class* scriptClass,
                              MonoScriptCache* cache)
{
    TransferScriptFields(transfer, kTransferKindRead, instance, scriptClass, cache);
}

void TransferScriptFieldsRemap(RemapPPtrTransfer& transfer, managed::Object* instance, managed::Class* scriptClass,
                               MonoScriptCache* cache)
{
    TransferScriptFields(transfer, kTransferKindRemap, instance, scriptClass, cache);
}

void TransferScriptFieldsTypeTree(TypeTreeTransfer& transfer, managed::Object* instance, managed::Class* scriptClass,
                                  MonoScriptCache* cache)
{
    TransferScriptFields(transfer, kTransferKindTypeTree, instance, scriptClass, cache);
}
