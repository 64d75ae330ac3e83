#pragma once
// Resolves a registered call by its full script-level signature and checks its C++ type, as a
// script-level wrapper does; a missing or mistyped call fails the test.
#include <gtest/gtest.h>

#include <typeinfo>

#include "Runtime/Mono/InternalCalls.h"

template <class F>
F* ResolveCall(const char* signature)
{
    F* function = reinterpret_cast<F*>(ResolveInternalCallChecked(signature, typeid(F)));
    EXPECT_NE(function, nullptr) << signature;
    return function;
}
