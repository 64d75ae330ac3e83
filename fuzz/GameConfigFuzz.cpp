// Arbitrary text as the game configuration and as the dictionary utilities' pairs. The reader
// either refuses the whole text (one fault, every switch at its default) or takes it member by
// member; the pairs read into a dictionary hold only keys and values that are there, and a
// dictionary's pairs read back into another give the same entries.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Services/DictionaryUtil.h"
#include "Platform/Managed/Json/JsonObjects.h"
#include "Platform/Managed/Json/JsonValue.h"

namespace
{
using Game::DictionaryUtil;
using managed::Ref;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void ReadAsConfiguration(std::string_view text)
{
    std::vector<std::string> problems;
    Ref<Game::GameConfigData> data = Game::GameConfig::Read(text, problems);
    Check(!data.IsNull());
    Ref<Game::GameConfigData> defaults = managed::New<Game::GameConfigData>();
    const bool refused = problems.size() == 1 && problems[0].find("every switch keeps its default") != std::string::npos;
    if (refused)
        Check(!data->FlagA && !data->FlagE && data->StringA.IsNull() && data->StringB.IsNull() &&
              data->SaveFilePassword->View() == defaults->SaveFilePassword->View());
}

// The parsed value's arrays as pairs; anything else in their place is no pair.
Ref<DictionaryUtil::PairArray> AsPairs(const Ref<managed::Object>& value)
{
    Ref<managed::Array<Ref<managed::Object>>> items = managed::As<managed::Array<Ref<managed::Object>>>(value);
    if (!items)
        return DictionaryUtil::PairArray::New(0);
    Ref<DictionaryUtil::PairArray> pairs = DictionaryUtil::PairArray::New(items->GetLength());
    for (int32_t i = 0; i < items->GetLength(); ++i)
        (*pairs)[i] = managed::As<DictionaryUtil::Pair>((*items)[i]);
    return pairs;
}

void ReadAsPairs(std::string_view text)
{
    managed::JsonValue value;
    managed::JsonError error;
    if (!managed::ParseJson(text, value, error))
        return;
    Ref<DictionaryUtil::PairArray> pairs = AsPairs(managed::JsonToObjects(value));
    Ref<DictionaryUtil::ObjectDictionary> dictionary = managed::New<DictionaryUtil::ObjectDictionary>();
    DictionaryUtil::FromPairs(dictionary, pairs);
    Check(dictionary->get_Count() <= pairs->GetLength());
    for (const auto& entry : *dictionary)
        Check(!entry.Key.IsNull() && !entry.Value.IsNull());

    Ref<DictionaryUtil::PairArray> out = DictionaryUtil::ToPairs(dictionary);
    Check(out->GetLength() == dictionary->get_Count());
    Ref<DictionaryUtil::ObjectDictionary> again = managed::New<DictionaryUtil::ObjectDictionary>();
    DictionaryUtil::FromPairs(again, out);
    Check(again->get_Count() == dictionary->get_Count());
    for (const auto& entry : *dictionary)
    {
        Ref<managed::Object> found;
        Check(again->TryGetValue(entry.Key, found) && found.Get() == entry.Value.Get());
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadAsConfiguration(text);
    ReadAsPairs(text);
    return 0;
}
