/*
 * Binds internal-call slots to native functions through one process-wide resolver. Both ways of
 * filling a slot go through Lookup, which asks the resolver by signature and compares function
 * types; they differ in how they report a failure. Failures are not remembered, so an empty slot
 * asks again the next time. Separately, the slots form a linked list threaded through the slots
 * themselves, built while the program starts and walked by the start-up check.
 */
#include "ScriptApi/Binding/InternalCall.h"

#include <string>

#include "Platform/Managed/Reflection/MemberInfo.h"

namespace ZelvoEngine {

namespace {
// Constant initialization lets static initializers in other files use this before any dynamic
// initialization here.
constinit std::atomic<InternalCallResolver> s_Resolver{nullptr};
// Filled while the program starts (one thread), read afterwards.
constinit InternalCallSlot* s_FirstListed = nullptr;
// The tail keeps listing order and makes Add constant time. Add runs from static initializers of
// other files, in no fixed order, so both ends must be constant-initialized or a late
// initialization could wipe the list.
constinit InternalCallSlot* s_LastListed = nullptr;
}  // namespace

// The release store pairs with the acquire load in Lookup, so a thread that sees the resolver also
// sees what was set up before it was installed. Slots already filled keep their function when the
// resolver changes.
void SetInternalCallResolver(InternalCallResolver resolver) { s_Resolver.store(resolver, std::memory_order_release); }

namespace {
// Keeps the two failures apart for the message in ResolveOrThrow; TryResolve turns both into
// false.
enum class Resolution { kResolved, kMissing, kWrongType };

// Writes function only when the result is kResolved.
Resolution Lookup(const char* signature, const std::type_info& type, InternalCallFunction& function) {
    InternalCallResolver resolver = s_Resolver.load(std::memory_order_acquire);
    if (resolver == nullptr) return Resolution::kMissing;
    InternalCallLookup found = resolver(signature);
    if (found.function == nullptr) return Resolution::kMissing;
    // Compares the type_info objects by value, because one type may have several of them across
    // shared libraries. An entry without a type is refused too, since the slot will cast the
    // pointer back and call it unchecked.
    if (found.type == nullptr || *found.type != type) return Resolution::kWrongType;
    function = found.function;
    return Resolution::kResolved;
}
}  // namespace

bool InternalCallSlot::TryResolve() {
    if (IsResolved()) return true;
    InternalCallFunction function = nullptr;
    if (Lookup(m_Signature, *m_Type, function) != Resolution::kResolved) return false;
    m_Function.store(function, std::memory_order_relaxed);
    return true;
}

// Reached from InternalCall::Get when the slot is empty; both failing paths rely on Throw not
// returning.
InternalCallFunction InternalCallSlot::ResolveOrThrow() {
    InternalCallFunction function = nullptr;
    switch (Lookup(m_Signature, *m_Type, function)) {
        case Resolution::kResolved:
            m_Function.store(function, std::memory_order_relaxed);
            return function;
        case Resolution::kMissing:
            managed::Throw<managed::MissingMethodException>(std::string("The internal call ") + m_Signature +
                                                            " is not registered.");
        case Resolution::kWrongType:
            break;
    }
    managed::Throw<managed::MissingMethodException>(std::string("The internal call ") + m_Signature +
                                                    " is registered with another function type.");
}

void InternalCallList::Add(InternalCallSlot* slot) {
    // The tail also has a null link, so the link alone cannot tell it from an unlisted slot.
    // Without the second test, adding the tail again would link it to itself and the walks would
    // never end.
    if (slot->m_NextListed != nullptr || slot == s_LastListed) return;  // listed already
    if (s_LastListed == nullptr)
        s_FirstListed = slot;
    else
        s_LastListed->m_NextListed = slot;
    s_LastListed = slot;
}

std::vector<InternalCallSlot*> InternalCallList::GetAll() {
    std::vector<InternalCallSlot*> slots;
    for (InternalCallSlot* slot = s_FirstListed; slot != nullptr; slot = slot->m_NextListed) slots.push_back(slot);
    return slots;
}

// Goes on past failures so that one run reports them all. The returned pointers are the slots' own
// signature strings, not copies.
std::vector<const char*> InternalCallList::ResolveAll() {
    std::vector<const char*> unresolved;
    for (InternalCallSlot* slot = s_FirstListed; slot != nullptr; slot = slot->m_NextListed)
        if (!slot->TryResolve()) unresolved.push_back(slot->GetSignature());
    return unresolved;
}

}  // namespace ZelvoEngine
