#pragma once
// Calling registered methods: the one entry through which native code runs script code.
#include <string>
#include <vector>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Method.h"

namespace managed {

// Calls `method` on `self` (null for static methods) with the argument block. A script-level
// exception (or any C++ exception) is caught and stored in *exception, which is cleared
// otherwise; nothing is thrown. The result is null for void methods and boxed for values.
// With convertArguments, value-type arguments arrive boxed and are unboxed first.
Ref<Object> Invoke(const Method* method, Object* self, void** arguments, Ref<Exception>* exception,
                   bool convertArguments = false) noexcept;

// The light record of one invocation; the stack of them gives script-level stack traces.
struct InvocationFrame {
    const Method* method;
    const InvocationFrame* caller;
};

// The methods of the invocations running on this thread, innermost first.
std::vector<const Method*> CaptureStackFrames();
// One line per frame: "Namespace.Class:Method(ParameterType,...)".
std::string FormatStackFrames(const std::vector<const Method*>& frames);

}  // namespace managed
