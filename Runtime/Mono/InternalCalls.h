#pragma once
// The internal-call table: script-level methods whose body is an engine function find it here
// by name. Engine code registers every function at scripting start-up under its short name,
// "Namespace.Class::Method" (no parameter list), together with its C++ function type. A
// script-level wrapper asks once with its full signature, "ZelvoEngine.Transform::Find(System.String)":
// the whole text is tried first, then the text before the first "(".
//
// Script-level classes declare each call they make with an InternalCall<Signature> at namespace
// scope; the declaration carries the C++ type it will call through, so that resolving checks
// the registered type and a mismatch fails loudly instead of calling a wrong function. The
// start-up self-check (CheckDeclaredInternalCalls) resolves every declared call.
//
//     static const InternalCall<managed::Object*(managed::Object*, managed::Object*)> s_StartCoroutineAuto(
//         "ZelvoEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)");
//     ... return s_StartCoroutineAuto(this, routine.Get());
#include <atomic>
#include <string>
#include <typeinfo>
#include <vector>

using InternalCallFunction = void (*)();

// Inserts or replaces the entry of `name`. Main thread, at start-up.
void RegisterInternalCallUntyped(const char* name, InternalCallFunction function, const std::type_info& type);
template <class F>
void RegisterInternalCall(const char* name, F* function)
{
    RegisterInternalCallUntyped(name, reinterpret_cast<InternalCallFunction>(function), typeid(F));
}

// The function registered for the signature, or null (see above).
InternalCallFunction ResolveInternalCall(const char* signature);
// The registered C++ type of what the signature resolves to; null when it resolves to nothing.
const std::type_info* ResolveInternalCallType(const char* signature);
// Resolves and checks the type: null, with an error logged, when the registered function has
// another type than `expected`.
InternalCallFunction ResolveInternalCallChecked(const char* signature, const std::type_info& expected);

int GetRegisteredInternalCallCount();
// Empties the table (tests).
void ClearInternalCalls();

// ---- Declarations of script-level classes ----

struct DeclaredInternalCall
{
    const char* signature;
    const std::type_info* type;
};

// Every call declared so far, in declaration order.
const std::vector<DeclaredInternalCall>& GetDeclaredInternalCalls();
void DeclareInternalCall(const char* signature, const std::type_info& type);

// Declared calls whose engine side comes with later work, each with the work that registers it.
struct AwaitedInternalCall
{
    const char* signature;
    const char* registeredBy;
};
const std::vector<AwaitedInternalCall>& GetAwaitedInternalCalls();

// One text per declared call that does not resolve (unless it is awaited), or resolves to a
// function of another type.
std::vector<std::string> CheckDeclaredInternalCalls();

// Raises "ZelvoException" naming the call (a wrapper never calls through a missing function).
[[noreturn]] void RaiseMissingInternalCall(const char* signature);

template <class Signature>
class InternalCall;

template <class R, class... A>
class InternalCall<R(A...)>
{
public:
    using Function = R (*)(A...);

    explicit InternalCall(const char* signature) : m_Signature(signature)
    {
        DeclareInternalCall(signature, typeid(R(A...)));
    }
    InternalCall(const InternalCall&) = delete;
    InternalCall& operator=(const InternalCall&) = delete;

    R operator()(A... arguments) const { return Resolve()(arguments...); }

    // Resolved on first use and kept; two threads resolving at once store the same function.
    // The kept function is read inline, so that a wrapper's call is a load and an indirect call.
    Function Resolve() const
    {
        if (Function function = m_Function.load(std::memory_order_acquire)) [[likely]]
            return function;
        return ResolveFirst();
    }

    const char* GetSignature() const { return m_Signature; }

private:
    [[gnu::cold, gnu::noinline]] Function ResolveFirst() const
    {
        Function function = reinterpret_cast<Function>(ResolveInternalCallChecked(m_Signature, typeid(R(A...))));
        if (function == nullptr)
            RaiseMissingInternalCall(m_Signature);
        m_Function.store(function, std::memory_order_release);
        return function;
    }

    const char* m_Signature;
    mutable std::atomic<Function> m_Function{nullptr};
};
