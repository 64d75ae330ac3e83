#pragma once
// What the container proxy tests share: script texts, the exception a call throws, and checks
// of its class and texts.
#include <gtest/gtest.h>

#include <string>

#include "Bindings/script/BindingScriptClasses.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Platform/Managed/Finalizer.h"
#include "Platform/Managed/StandardExceptions.h"

namespace containertest {

inline managed::Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

// The script-level exception a call throws, or null.
template <class Body>
managed::Ref<managed::Exception> Thrown(Body body) {
    try {
        body();
    } catch (const managed::ManagedException& thrown) {
        return thrown.GetException();
    }
    return {};
}

// An exception of exactly class E (not a derived one).
template <class E>
::testing::AssertionResult IsExactly(const managed::Ref<managed::Exception>& exception) {
    if (exception.IsNull()) return ::testing::AssertionFailure() << "nothing was thrown";
    if (exception->GetClass() != E::StaticClass())
        return ::testing::AssertionFailure() << "threw " << exception->GetClass()->GetFullName();
    return ::testing::AssertionSuccess();
}

inline std::string ParamNameOf(const managed::Ref<managed::Exception>& exception) {
    auto* argument = managed::As<managed::ArgumentException>(exception.Get());
    if (argument == nullptr || argument->get_ParamName().IsNull()) return "<none>";
    return argument->get_ParamName()->ToUtf8();
}

inline std::string MessageOf(const managed::Ref<managed::Exception>& exception) {
    if (exception.IsNull() || exception->get_Message().IsNull()) return "<none>";
    return exception->get_Message()->ToUtf8();
}

// A wrapper's out-of-range report: no message of its own, the name as the parameter name.
inline ::testing::AssertionResult IsOutOfRange(const managed::Ref<managed::Exception>& exception, const std::string& name) {
    ::testing::AssertionResult kind = IsExactly<managed::ArgumentOutOfRangeException>(exception);
    if (!kind) return kind;
    if (ParamNameOf(exception) != name) return ::testing::AssertionFailure() << "parameter " << ParamNameOf(exception);
    return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult IsInvalidRange(const managed::Ref<managed::Exception>& exception) {
    ::testing::AssertionResult kind = IsExactly<managed::ArgumentException>(exception);
    if (!kind) return kind;
    if (MessageOf(exception) != "invalid range" || ParamNameOf(exception) != "")
        return ::testing::AssertionFailure() << MessageOf(exception) << " / " << ParamNameOf(exception);
    return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult IsNullArgument(const managed::Ref<managed::Exception>& exception, const std::string& text) {
    ::testing::AssertionResult kind = IsExactly<managed::ArgumentNullException>(exception);
    if (!kind) return kind;
    if (MessageOf(exception).rfind(text, 0) != 0) return ::testing::AssertionFailure() << "message " << MessageOf(exception);
    return ::testing::AssertionSuccess();
}

// Registers the binding's classes; at the end nothing may be left pending.
class ContainerTest : public ::testing::Test {
protected:
    ContainerTest() { RegisterBindingScriptClasses(); }
    ~ContainerTest() override {
        managed::Finalizers::RunPending();
        EXPECT_EQ(Svc::PendingExceptionStore::GetPendingCount(), 0);
    }
};

}  // namespace containertest
