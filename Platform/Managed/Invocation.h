#pragma once
// Calling registered methods: the one entry through which native code runs script code.
#include <string>
#include <vector>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Method.h"

namespace managed {

// The light record of one invocation; the stack of them gives script-level stack traces.
struct InvocationFrame {
    const Method* method;
    const InvocationFrame* caller;
};

namespace detail {
// The innermost invocation on this thread. Constant-initialised, so other files reach it without
// an initialisation check; initial-exec, so each access is one thread-pointer-relative load or
// store, also when the library ends up in a shared object.
[[gnu::tls_model("initial-exec")]] extern constinit thread_local const InvocationFrame* t_TopInvocationFrame;

// The rare paths of Invoke, out of line so that the inlined common path stays a few instructions.
void ClearException(Ref<Exception>* exception) noexcept;
// Only inside a catch block: stores what was thrown (converted to a script-level exception).
void StoreCurrentException(Ref<Exception>* exception) noexcept;
Ref<Object> InvokeConverting(const Method* method, Object* self, void** arguments, Ref<Exception>* exception) noexcept;

// Runs the method's invoker (its void form when it has one: that one calls the member with a tail
// call and returns no result); what it throws is caught and stored.
inline Ref<Object> CallInvoker(const Method* method, Object* self, void** arguments, Ref<Exception>* exception) noexcept {
    try {
        if (method->voidInvoker != nullptr) {
            method->voidInvoker(self, arguments);
            return {};
        }
        return method->invoker(self, arguments);
    } catch (...) {
        StoreCurrentException(exception);
    }
    return {};
}
}  // namespace detail

// Calls `method` on `self` (null for static methods) with the argument block. A script-level
// exception (or any C++ exception) is caught and stored in *exception, which is cleared
// otherwise; nothing is thrown. The result is null for void methods and boxed for values.
// With convertArguments, value-type arguments arrive boxed and are unboxed first.
// Inline because it runs for every message of every behaviour: the call site reaches the
// method's invoker with one indirect call, no allocation and no atomic operation.
inline Ref<Object> Invoke(const Method* method, Object* self, void** arguments, Ref<Exception>* exception,
                          bool convertArguments = false) noexcept {
    if (exception != nullptr && !exception->IsNull()) [[unlikely]]
        detail::ClearException(exception);
    if (convertArguments) [[unlikely]]
        return detail::InvokeConverting(method, self, arguments, exception);
    // The frame record lives on this stack; the caller's record stays in a register, so that
    // unlinking ours reads no memory.
    const InvocationFrame* caller = detail::t_TopInvocationFrame;
    InvocationFrame frame{method, caller};
    detail::t_TopInvocationFrame = &frame;
    Ref<Object> result = detail::CallInvoker(method, self, arguments, exception);
    detail::t_TopInvocationFrame = caller;
    return result;
}

// The methods of the invocations running on this thread, innermost first; the innermost
// `skipFrames` are left out. The records carry no file names or line numbers.
std::vector<const Method*> CaptureStackFrames(int skipFrames = 0);
// One line per frame: "Namespace.Class:Method(ParameterType,...)".
std::string FormatStackFrames(const std::vector<const Method*>& frames);

}  // namespace managed
