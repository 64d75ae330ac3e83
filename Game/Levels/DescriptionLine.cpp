/*
 * Converts a line's value text on demand to an integer, float, string or bool. The number and
 * string conversions share ThrowBadValue for text that is missing or unfit, while AsBool answers
 * false.
 */
#include "Game/Levels/DescriptionLine.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/DescriptionKeywords.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/NumberParser.h"

MANAGED_REGISTER(Game::DescriptionLine, Game::kGameImage, "", "DescriptionLine")
{
    builder.Sealed();
    MANAGED_FIELD(lineType);
    MANAGED_FIELD(memberName);
    MANAGED_FIELD(valueText);
    MANAGED_METHOD(AsInt);
    MANAGED_METHOD(AsFloat);
    MANAGED_METHOD(AsString);
    MANAGED_METHOD(AsBool);
}

namespace Game
{
namespace
{
[[noreturn]] void ThrowBadValue(const managed::Ref<managed::String>& value, const char* expected)
{
    const std::string text = value ? value->ToUtf8() : std::string("(none)");
    // At most 64 bytes of the value are quoted, so a long bad value does not flood the message.
    managed::Throw<managed::FormatException>("description value '" + text.substr(0, 64) + "' is not " + expected);
}
}  // namespace

int32_t DescriptionLine::AsInt()
{
    int64_t result = 0;
    if (!valueText || managed::ParseInteger(valueText->View(), INT32_MIN, INT32_MAX, result) != managed::ParseStatus::Ok)
        ThrowBadValue(valueText, "an integer");
    return static_cast<int32_t>(result);
}

float DescriptionLine::AsFloat()
{
    float result = 0;
    if (!valueText || managed::ParseSingle(valueText->View(), result) != managed::ParseStatus::Ok)
        ThrowBadValue(valueText, "a number");
    return result;
}

managed::Ref<managed::String> DescriptionLine::AsString()
{
    if (!valueText || valueText->get_Length() < 2)
        ThrowBadValue(valueText, "a quoted string");
    // Cuts one character from each end by position: a quoted abc has length 5 and gives the 3
    // characters from index 1, and two bare quotes give an empty string.
    return managed::String::New(valueText->View().substr(1, static_cast<size_t>(valueText->get_Length() - 2)));
}

// Exactly the word true counts; another spelling, such as True or 1, is false.
bool DescriptionLine::AsBool() { return valueText && valueText->View() == DescriptionKeywords::trueWord; }
}  // namespace Game
