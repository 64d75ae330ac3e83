#pragma once
// DescriptionLine: one parsed line of a component description: its type word, member name and
// value text (null when the line has none), with the value's conversions.
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/Object.h"

namespace Game
{
class DescriptionLine final : public managed::Object
{
    MANAGED_CLASS(DescriptionLine, managed::Object)
public:
    DescriptionLine() = default;
    DescriptionLine(managed::Ref<managed::String> lineType_, managed::Ref<managed::String> memberName_,
                    managed::Ref<managed::String> valueText_)
        : lineType(std::move(lineType_)), memberName(std::move(memberName_)), valueText(std::move(valueText_))
    {
    }

    // FormatException for a value that is missing or not a decimal 32-bit integer.
    int32_t AsInt();
    // The point is the decimal mark whatever the device's locale; FormatException otherwise.
    float AsFloat();
    // The value without its enclosing quotes; FormatException for fewer than two characters.
    managed::Ref<managed::String> AsString();
    bool AsBool();

    managed::Ref<managed::String> lineType;
    managed::Ref<managed::String> memberName;
    managed::Ref<managed::String> valueText;
};
}  // namespace Game
