#include "Platform/Managed/Boxing.h"

#include "Platform/Managed/NumberFormatter.h"
#include "Platform/Managed/String.h"

namespace managed {

Ref<String> PrimitiveToString(bool value) { return String::New(value ? u"True" : u"False"); }
Ref<String> PrimitiveToString(char16_t value) { return String::New(std::u16string_view(&value, 1)); }
Ref<String> PrimitiveToString(int64_t value) { return String::New(FormatInteger(value, {}, 64)); }
Ref<String> PrimitiveToString(uint64_t value) { return String::New(FormatUnsigned(value, {}, 64)); }
Ref<String> PrimitiveToString(float value) { return String::New(FormatSingle(value, {})); }
Ref<String> PrimitiveToString(double value) { return String::New(FormatDouble(value, {})); }

}  // namespace managed
