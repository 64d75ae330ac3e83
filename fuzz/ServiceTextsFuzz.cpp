// Arbitrary texts read as a web service's JSON entry list and as analytics parameter maps. Nothing
// may crash; a list either reads whole or fails with a managed error; a parameter text split as the
// shell's plug-in splits it gives back exactly the pairs that hold no separator.
//
// Input: the first byte picks the mode (even: JSON records; odd: a parameter map, one pair a line,
// key and value split at the first tab).

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "Classes/Plugins/Analytics.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/FourTextRecord.h"
#include "Game/Services/SixTextRecord.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Json/JsonObjects.h"

namespace
{
using managed::Ref;
using managed::String;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void ReadRecords(const std::string& text)
{
    managed::JsonValue value;
    managed::JsonError error;
    if (!managed::ParseJson(text, value, error))
        return;
    Ref<Game::DecodedList> list = managed::As<Game::DecodedList>(managed::JsonToObjects(value));
    for (int kind = 0; kind < 2; ++kind)
    {
        try
        {
            int32_t count = kind == 0 ? Game::SixTextRecord::ParseList(list)->get_Count() : Game::FourTextRecord::ParseList(list)->get_Count();
            Check(list && count == list->GetLength());
        }
        catch (const managed::ManagedException&)
        {
        }
    }
}

bool Malformed(const std::string& key, const std::string& value)
{
    for (const std::string& part : {key, value})
        if (part.find("::") != std::string::npos || part.find("##") != std::string::npos)
            return true;
    return (!key.empty() && key.back() == ':') || (!value.empty() && value.back() == '#');
}

void SplitParameters(const std::string& text)
{
    Ref<Game::AnalyticsReporter::Parameters> parameters = managed::New<Game::AnalyticsReporter::Parameters>();
    std::map<std::string, std::string> expected;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t tab = line.find('\t');
        if (tab != std::string::npos)
        {
            std::string key = line.substr(0, tab);
            std::string value = line.substr(tab + 1);
            Ref<String> managedKey = String::FromUtf8(key);
            Ref<String> managedValue = String::FromUtf8(value);
            parameters->set_Item(managedKey, managedValue);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    for (const auto& [key, value] : *parameters)
    {
        const std::string keyText = key->ToUtf8();
        const std::string valueText = value->ToUtf8();
        if (!Malformed(keyText, valueText))
            expected[keyText] = valueText;
    }
    int32_t leftOut = 0;
    Ref<String> joined = Game::AnalyticsReporter::ParameterText(parameters, leftOut);
    std::map<std::string, std::string> split = SplitAnalyticsParameters(joined->ToUtf8());
    Check(split == expected);
    Check(leftOut == parameters->get_Count() - static_cast<int32_t>(expected.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0)
        ReadRecords(text);
    else
        SplitParameters(text);
    return 0;
}
