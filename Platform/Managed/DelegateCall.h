#pragma once
// DelegateCall: the callable of one delegate entry, its type erased. Holding, copying and
// destroying it is the same code for every signature and every callable (DelegateCall.cpp);
// a delegate type keeps only a typed invoker, which it casts back to its own signature.
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace managed::detail {

class DelegateCall {
public:
    // Every invoker is stored as this and called only as the type it was made with.
    using ErasedInvoker = void (*)();

    DelegateCall() noexcept = default;
    DelegateCall(const DelegateCall& other);
    DelegateCall(DelegateCall&& other) noexcept;
    DelegateCall& operator=(const DelegateCall& other);
    DelegateCall& operator=(DelegateCall&& other) noexcept;
    ~DelegateCall();

    // A callable and the invoker that calls it (given Callable()). Small trivially copyable
    // callables (functions, an object and its method) are kept in place; others on the heap.
    template <class F>
    static DelegateCall Make(F callable, ErasedInvoker invoker) {
        DelegateCall call;
        call.m_Invoker = invoker;
        if constexpr (kFitsInPlace<F>) {
            std::memcpy(call.m_Local, &callable, sizeof(F));
        } else {
            call.m_Heap = new F(std::move(callable));
            call.m_HeapType = &kHeapType<F>;
        }
        return call;
    }

    // The callable itself, mutable as a function object's call may need it to be.
    void* Callable() const noexcept {
        return m_HeapType != nullptr ? m_Heap : const_cast<unsigned char*>(m_Local);
    }
    template <class Invoker>
    Invoker GetInvoker() const noexcept { return reinterpret_cast<Invoker>(m_Invoker); }

private:
    // How a callable on the heap is copied and destroyed.
    struct HeapType {
        void* (*clone)(const void* callable);
        void (*destroy)(void* callable) noexcept;
    };
    static constexpr std::size_t kLocalSize = 3 * sizeof(void*);

    template <class F>
    static constexpr bool kFitsInPlace =
        std::is_trivially_copyable_v<F> && sizeof(F) <= kLocalSize && alignof(F) <= alignof(void*);
    template <class F>
    static void* Clone(const void* callable) { return new F(*static_cast<const F*>(callable)); }
    template <class F>
    static void Destroy(void* callable) noexcept { delete static_cast<F*>(callable); }
    template <class F>
    static constexpr HeapType kHeapType = {&Clone<F>, &Destroy<F>};

    void Steal(DelegateCall& other) noexcept;

    ErasedInvoker m_Invoker = nullptr;
    const HeapType* m_HeapType = nullptr;  // null for a callable kept in place
    union {
        void* m_Heap;
        alignas(void*) unsigned char m_Local[kLocalSize] = {};
    };
};

// What a call of an entry made from a null function pointer throws (as an empty function
// object's call does).
[[noreturn]] void ThrowEmptyDelegateCall();

}  // namespace managed::detail
