/*
 * Runs registered methods whose value arguments arrive boxed, turns the C++ exceptions that leave
 * a method into script-level ones, and builds stack traces from the chain of invocation records.
 * Each record sits on the native stack of its own invocation, and the chain is per thread, so
 * walking it needs no lock. InvokeConverting links its record before it touches the arguments and
 * unlinks it after a failure has been stored, so that a trace taken in between includes the method
 * being called.
 */
#include "Platform/Managed/Invocation.h"

#include <cstdint>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Type.h"

namespace managed {

namespace detail {
[[gnu::tls_model("initial-exec")]] constinit thread_local const InvocationFrame* t_TopInvocationFrame = nullptr;
}  // namespace detail

namespace {
// Also the size of the pointer array on InvokeConverting's stack, so the count is checked before
// the first write: 16 parameters pass, 17 throw.
constexpr int kMaxConvertedArguments = 16;
// A null boxed argument for a value parameter stands for the type's zero value.
alignas(16) const unsigned char kZeroValue[128] = {};

// Unboxes value-type arguments in place of their boxes.
void ConvertArguments(const Method* method, void** arguments, void** converted) {
    int count = method->GetParameterCount();
    if (count > kMaxConvertedArguments) Throw<ArgumentException>("Too many arguments to convert.");
    for (int i = 0; i < count; ++i) {
        Class* parameterClass = method->parameters[static_cast<std::size_t>(i)]->klass;
        auto* argument = static_cast<Object*>(arguments[i]);
        if (!parameterClass->IsValueType()) {
            converted[i] = argument;
        } else if (argument == nullptr) {
            // A larger type would be read past the end of the 128 zero bytes.
            if (parameterClass->GetValueSize() > sizeof(kZeroValue)) Throw<ArgumentNullException>("Value argument is null.");
            converted[i] = const_cast<unsigned char*>(kZeroValue);
        } else if (argument->GetClass() != parameterClass) {
            // The classes have to be identical, since the invoker reads the bytes as the
            // parameter's own type: a boxed int for a double parameter is refused, not widened.
            ThrowInvalidCast(argument, parameterClass);
        } else {
            converted[i] = Class::Unbox(argument);
        }
    }
}

Ref<Exception> FromNativeException(const char* what) {
    return Ref<Exception>(New<Exception>(String::FromUtf8(what ? what : "native exception")));
}

// Rethrows the exception being handled and turns it into a script-level one. A native exception
// gets its stack trace here, while the frame of the invocation that caught it is still linked in.
Ref<Exception> CatchCurrentException() noexcept {
    try {
        throw;
    } catch (const ManagedException& managedException) {
        return managedException.GetException();
    } catch (const std::exception& nativeException) {
        Ref<Exception> thrown = FromNativeException(nativeException.what());
        thrown->m_StackTrace = String::FromUtf8(FormatStackFrames(CaptureStackFrames()));
        return thrown;
    } catch (...) {
        return FromNativeException(nullptr);
    }
}
}  // namespace

namespace detail {
[[gnu::cold]] void ClearException(Ref<Exception>* exception) noexcept { exception->Reset(); }

[[gnu::cold]] void StoreCurrentException(Ref<Exception>* exception) noexcept {
    Ref<Exception> thrown = CatchCurrentException();
    // The exception is dropped when the caller gave no place for it.
    if (exception != nullptr) *exception = std::move(thrown);
}

Ref<Object> InvokeConverting(const Method* method, Object* self, void** arguments, Ref<Exception>* exception) noexcept {
    const InvocationFrame* caller = t_TopInvocationFrame;
    InvocationFrame frame{method, caller};
    t_TopInvocationFrame = &frame;
    Ref<Object> result;
    try {
        void* converted[kMaxConvertedArguments];
        ConvertArguments(method, arguments, converted);
        result = method->invoker(self, converted);
    } catch (...) {
        StoreCurrentException(exception);
    }
    // Reached on failure too, as the catch block swallows the exception; otherwise the thread
    // would keep a pointer to a dead stack record. The result is then still null.
    t_TopInvocationFrame = caller;
    return result;
}
}  // namespace detail

// With A calling B calling C, skipFrames 1 gives B, A; a count past the depth gives an empty list.
std::vector<const Method*> CaptureStackFrames(int skipFrames) {
    std::vector<const Method*> frames;
    for (const InvocationFrame* frame = detail::t_TopInvocationFrame; frame != nullptr; frame = frame->caller) {
        if (skipFrames > 0) {
            --skipFrames;
            continue;
        }
        frames.push_back(frame->method);
    }
    return frames;
}

std::string FormatStackFrames(const std::vector<const Method*>& frames) {
    std::string text;
    for (const Method* method : frames) {
        text += method->klass->GetFullName();
        text += ':';
        text += method->name;
        text += '(';
        for (std::size_t i = 0; i < method->parameters.size(); ++i) {
            if (i > 0) text += ',';
            text += method->parameters[i]->klass->GetFullName();
        }
        text += ")\n";
    }
    return text;
}

}  // namespace managed
