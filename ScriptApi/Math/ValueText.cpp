/*
 * Builds the text of a value type from its float components in two ways. FormatFloats boxes the
 * floats and lets the composite format's own items, such as {0:F1}, decide the digits;
 * FormatFloatsAs writes each float first and then places the finished texts into plain items such
 * as {0}. Both end in a new managed string.
 */
#include "ScriptApi/Math/ValueText.h"

#include <string>
#include <vector>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/NumberFormatter.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Utf.h"

namespace ZelvoEngine::detail {

managed::Ref<managed::String> FormatFloats(std::string_view format, std::initializer_list<float> values) {
    std::vector<managed::Ref<managed::Object>> boxes;
    std::vector<managed::FormatArg> arguments;
    boxes.reserve(values.size());
    for (float value : values) boxes.push_back(managed::Box(value));
    for (const auto& box : boxes) arguments.emplace_back(box);
    return managed::String::New(managed::FormatToUtf16(managed::Utf8ToUtf16(format), arguments.data(),
                                                       static_cast<int32_t>(arguments.size())));
}

managed::Ref<managed::String> FormatFloatsAs(std::string_view format, const managed::Ref<managed::String>& valueFormat,
                                             std::initializer_list<float> values) {
    // A null format becomes an empty view. Otherwise the view borrows the characters of
    // valueFormat, which the caller keeps alive during the call.
    std::u16string_view floatFormat = valueFormat.IsNull() ? std::u16string_view() : valueFormat->View();
    std::vector<std::u16string> texts;
    std::vector<managed::FormatArg> arguments;
    texts.reserve(values.size());
    for (float value : values) texts.push_back(managed::FormatSingle(value, floatFormat));
    // The views point into texts, so they are taken only once it is complete; growing it
    // afterwards could move the strings.
    for (const auto& text : texts) arguments.emplace_back(std::u16string_view(text));
    return managed::String::New(managed::FormatToUtf16(managed::Utf8ToUtf16(format), arguments.data(),
                                                       static_cast<int32_t>(arguments.size())));
}

}  // namespace ZelvoEngine::detail
