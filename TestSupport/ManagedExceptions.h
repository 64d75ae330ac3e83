#pragma once
// Test helpers for script-level exceptions (header only: include it from tests that link the
// managed runtime).
#include <gtest/gtest.h>

#include "Platform/Managed/Exception.h"

namespace testsupport {

// The class of the script-level exception `body` throws; null when it throws none.
template <class Body>
managed::Class* ThrownClass(Body body) {
    try {
        body();
    } catch (const managed::ManagedException& thrown) {
        return thrown.GetException()->GetClass();
    }
    return nullptr;
}

// The message of the script-level exception `body` throws; empty when it throws none.
template <class Body>
std::string ThrownMessage(Body body) {
    try {
        body();
    } catch (const managed::ManagedException& thrown) {
        return thrown.GetException()->get_Message()->ToUtf8();
    }
    return {};
}

}  // namespace testsupport

// Expects `body` to throw a script-level exception of class E or a class derived from it;
// more text may be streamed in, as with EXPECT_TRUE.
#define EXPECT_MANAGED_THROW(body, E)                                                              \
    switch (0)                                                                                     \
    case 0:                                                                                        \
    default:                                                                                       \
        if (::managed::Class* thrownClass_ = ::testsupport::ThrownClass([&] { body; });            \
            thrownClass_ != nullptr && thrownClass_->IsSubclassOf(E::StaticClass()))               \
            ;                                                                                      \
        else                                                                                       \
            ADD_FAILURE() << #body << " threw " << (thrownClass_ ? thrownClass_->GetFullName() : "nothing") << ". "
