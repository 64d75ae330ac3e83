#pragma once
// The C++ spelling of declared types on the native side: a slot's parameters, its result and
// the type of its callback handle.
#include <string>

#include "tools/BindingGenerator/Declaration.h"

namespace bindgen {

// "const std::string&", "int32_t", "const svc::Leaderboard::Result&", ...
std::string SlotParamType(const Param& param, bool byValue);
// "void", "bool" or "std::string".
std::string SlotResultType(const Slot& slot);
// The handle's type: a pointer to a function object of the callback's own signature.
std::string SlotHandleType(const Slot& slot);

}  // namespace bindgen
