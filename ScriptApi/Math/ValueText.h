#pragma once
// The text forms of the value types: boxed components through a composite format, or each
// component in a float format first.
#include <initializer_list>
#include <string_view>

#include "Platform/Managed/String.h"

namespace ZelvoEngine::detail {

// `format` items {0}..{n-1} filled with the values boxed as floats.
managed::Ref<managed::String> FormatFloats(std::string_view format, std::initializer_list<float> values);
// Each value written with the float format `valueFormat` (null: the default), then the texts
// put into `format`.
managed::Ref<managed::String> FormatFloatsAs(std::string_view format, const managed::Ref<managed::String>& valueFormat,
                                             std::initializer_list<float> values);

}  // namespace ZelvoEngine::detail
