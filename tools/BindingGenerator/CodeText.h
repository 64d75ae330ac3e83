#pragma once
// Small text helpers the emitters share.
#include <string>
#include <utility>
#include <vector>

#include "tools/BindingGenerator/Declaration.h"
#include "tools/BindingGenerator/WrapperList.h"

namespace bindgen {

// The script-level string reference, as stubs, proxies and bridges pass it.
constexpr const char* kScriptString = "managed::Ref<managed::String>";

// A text as a C++ string literal.
std::string Literal(const std::string& text);

// The first line of every generated file.
std::string GeneratedBanner(const Declaration& declaration);

// "svc::ServiceAds" as ("svc", "ServiceAds"); a name without "::" has an empty namespace.
std::pair<std::string, std::string> SplitQualifiedName(const std::string& qualified);

// The parameter names of a C++ parameter list ("svc::Identity* identity, int32_t scope").
std::vector<std::string> ParameterNames(const std::string& parameters);

// "int32_t svcbind_X_m(void* self, const char* name)": a wrapper's C prototype.
std::string WrapperPrototype(const Wrapper& wrapper);

}  // namespace bindgen
