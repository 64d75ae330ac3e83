#pragma once
// Internal calls: native functions that the engine registers by name at start-up and that
// script-level wrappers call. One slot per internal call, shared by every wrapper that makes it:
//
//     constinit InternalCall<float()> s_GetTime{"ZelvoEngine.Time::get_time()"};
//     float Time::get_time() { return s_GetTime(); }
//
// The slot is filled on its first call from the registry, asked with the full signature (class,
// "::", method and parameter types) and the C++ function type; afterwards a call costs one slot
// read and an indirect call. A call that the registry does not have, or has with another function
// type, raises MissingMethodException naming the signature; the slot stays empty.
//
// Function types use what both sides know: the engine's own value types by pointer for "&"
// parameters (Vector3f*, Quaternionf*, Matrix4x4f*, ColorRGBA*, Rectf*, AABB*, Ray*), by value
// for value results; int32_t, float and bool as themselves; strings as managed::String*; engine
// objects, types, arrays and other objects as managed::Object* (the receiver of an instance call
// first); string and array results as counted references, engine-object results as
// managed::Object*.
#include <atomic>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ZelvoEngine {

using InternalCallFunction = void (*)();

// What the registry holds for one name.
struct InternalCallLookup {
    InternalCallFunction function = nullptr;
    const std::type_info* type = nullptr;  // the C++ type of the function pointer
};

// The registry's answer for a full signature (its own lookup rules); an empty lookup when absent.
using InternalCallResolver = InternalCallLookup (*)(const char* signature);
void SetInternalCallResolver(InternalCallResolver resolver);  // null: nothing resolves

// The untyped part of a slot.
class InternalCallSlot {
public:
    constexpr InternalCallSlot(const char* signature, const std::type_info* type) : m_Signature(signature), m_Type(type) {}
    InternalCallSlot(const InternalCallSlot&) = delete;
    InternalCallSlot& operator=(const InternalCallSlot&) = delete;

    const char* GetSignature() const { return m_Signature; }
    bool IsResolved() const { return m_Function.load(std::memory_order_relaxed) != nullptr; }
    // Fills the slot when the registry has the call with this slot's type; false otherwise.
    bool TryResolve();

protected:
    // The function, resolved now if need be; MissingMethodException when it cannot be.
    [[gnu::cold]] InternalCallFunction ResolveOrThrow();

    // Two threads that find it empty store the same function, which is harmless.
    std::atomic<InternalCallFunction> m_Function{nullptr};

private:
    friend class InternalCallList;
    const char* m_Signature;
    const std::type_info* m_Type;
    InternalCallSlot* m_NextListed = nullptr;
};

template <class Signature>
class InternalCall;

template <class R, class... A>
class InternalCall<R(A...)> final : public InternalCallSlot {
public:
    using Function = R (*)(A...);

    explicit constexpr InternalCall(const char* signature) : InternalCallSlot(signature, &typeid(Function)) {}

    Function Get() {
        InternalCallFunction function = m_Function.load(std::memory_order_relaxed);
        if (function == nullptr) [[unlikely]] function = ResolveOrThrow();
        return reinterpret_cast<Function>(function);
    }
    template <class... P>
    R operator()(P&&... arguments) { return Get()(std::forward<P>(arguments)...); }
};

// Every slot of the script API, for the start-up check that each one resolves. Slots are listed
// by the file that defines them (INTERNAL_CALL below) when the program starts.
class InternalCallList {
public:
    static void Add(InternalCallSlot* slot);
    static std::vector<InternalCallSlot*> GetAll();
    // Tries every slot; the signatures that do not resolve, in listing order.
    static std::vector<const char*> ResolveAll();
};

namespace detail {
struct InternalCallListing {
    explicit InternalCallListing(InternalCallSlot& slot) { InternalCallList::Add(&slot); }
};
}  // namespace detail

}  // namespace ZelvoEngine

#define INTERNAL_CALL_CONCAT_INNER(a, b) a##b
#define INTERNAL_CALL_CONCAT(a, b) INTERNAL_CALL_CONCAT_INNER(a, b)

// Defines a slot at namespace scope and lists it for the start-up check:
//     static INTERNAL_CALL(s_Slerp, "ZelvoEngine.Vector3::INTERNAL_CALL_Slerp(...)", Vector3f(Vector3f*, Vector3f*, float));
#define INTERNAL_CALL(slot, signature, ...)                                  \
    constinit ::ZelvoEngine::InternalCall<__VA_ARGS__> slot{signature};      \
    INTERNAL_CALL_LISTED(slot)

// Lists a slot that is defined elsewhere (an extern one shared between libraries).
#define INTERNAL_CALL_LISTED(slot)                                                                         \
    static const ::ZelvoEngine::detail::InternalCallListing INTERNAL_CALL_CONCAT(s_InternalCallListing, \
                                                                                 __COUNTER__)(slot)
