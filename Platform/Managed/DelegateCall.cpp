/*
 * Holds the type-independent half of DelegateCall: a heap callable is copied and destroyed through
 * its HeapType functions, while an in-place one is plain bytes with nothing to destroy.
 */
#include "Platform/Managed/DelegateCall.h"

#include <functional>

namespace managed::detail {

DelegateCall::DelegateCall(const DelegateCall& other) : m_Invoker(other.m_Invoker), m_HeapType(other.m_HeapType) {
    if (m_HeapType != nullptr)
        m_Heap = m_HeapType->clone(other.m_Heap);
    else
        std::memcpy(m_Local, other.m_Local, kLocalSize);
}

DelegateCall::DelegateCall(DelegateCall&& other) noexcept { Steal(other); }

DelegateCall& DelegateCall::operator=(const DelegateCall& other) {
    if (this != &other) {
        // Cloning may throw, so the copy is made first and the old callable is still intact if it
        // does.
        DelegateCall copy(other);
        *this = std::move(copy);
    }
    return *this;
}

DelegateCall& DelegateCall::operator=(DelegateCall&& other) noexcept {
    if (this != &other) {
        if (m_HeapType != nullptr) m_HeapType->destroy(m_Heap);
        Steal(other);
    }
    return *this;
}

DelegateCall::~DelegateCall() {
    if (m_HeapType != nullptr) m_HeapType->destroy(m_Heap);
}

void DelegateCall::Steal(DelegateCall& other) noexcept {
    m_Invoker = other.m_Invoker;
    m_HeapType = other.m_HeapType;
    std::memcpy(m_Local, other.m_Local, kLocalSize);  // the heap pointer too, when there is one
    other.m_Invoker = nullptr;
    // With a null m_HeapType the source's destructor destroys nothing, so a heap callable keeps
    // exactly one owner.
    other.m_HeapType = nullptr;
}

void ThrowEmptyDelegateCall() { throw std::bad_function_call(); }

}  // namespace managed::detail
