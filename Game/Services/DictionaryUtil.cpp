/*
 * Converts untyped dictionaries to and from arrays of two-element pairs, and renames or searches
 * their keys. FromPairs reads the layout that ToPairs writes, so a dictionary can be carried as an
 * array and rebuilt. The methods share no state; FromPairs and RenameKey change the dictionary
 * passed to them in place.
 */
#include "Game/Services/DictionaryUtil.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Enum.h"

MANAGED_REGISTER(Game::DictionaryUtil, Game::kGameImage, "", "DictionaryUtil")
{
    builder.Sealed();
    MANAGED_METHOD(ToPairs);
    MANAGED_METHOD(FromPairs);
    MANAGED_METHOD(RenameKey);
}

namespace Game
{
using managed::Ref;

Ref<DictionaryUtil::PairArray> DictionaryUtil::ToPairs(Ref<ObjectDictionary> dictionary)
{
    Ref<PairArray> pairs = PairArray::New(dictionary->get_Count());
    int32_t at = 0;
    for (const auto& entry : *dictionary)
    {
        // Slot 0 is the key and slot 1 the value; both refer to the dictionary's own objects, not
        // to copies.
        Ref<Pair> pair = Pair::New(2);
        (*pair)[0] = entry.Key;
        (*pair)[1] = entry.Value;
        (*pairs)[at++] = pair;
    }
    return pairs;
}

void DictionaryUtil::FromPairs(Ref<ObjectDictionary> dictionary, Ref<PairArray> pairs)
{
    dictionary->Clear();
    for (int32_t i = 0; i < pairs->GetLength(); ++i)
    {
        const Ref<Pair>& pair = (*pairs)[i];
        if (!pair || pair->GetLength() != 2 || (*pair)[0].IsNull() || (*pair)[1].IsNull())
            continue;
        // With [a, 1] followed by [a, 2], the second pair fails this check and a keeps 1.
        if (!dictionary->ContainsKey((*pair)[0]))
            dictionary->Add((*pair)[0], (*pair)[1]);
    }
}

void DictionaryUtil::RenameKey(Ref<ObjectDictionary> dictionary, Ref<managed::Object> oldKey, Ref<managed::Object> newKey)
{
    Ref<managed::Object> value;
    if (!dictionary->TryGetValue(oldKey, value))
        return;
    if (dictionary->ContainsKey(newKey))
    {
        // newKey is also found when it equals oldKey; that rename changes nothing and is not a
        // clash.
        if (oldKey->Equals(newKey.Get()))
            return;
        managed::Throw<managed::ArgumentException>("An item with the same key has already been added.");
    }
    // Both lookups come before the first change, so the exception above leaves the dictionary
    // intact.
    dictionary->Remove(oldKey);
    dictionary->Add(newKey, value);
}

bool DictionaryUtil::FirstFreeEnumValue(Ref<ObjectDictionary> dictionary, managed::Object* enumType, Ref<managed::Object>& value)
{
    Ref<managed::Array<Ref<managed::String>>> names = managed::Enum::GetNames(enumType);
    Ref<managed::Array<Ref<managed::Object>>> values = managed::Enum::GetValues(enumType);
    for (int32_t i = 0; i < names->GetLength(); ++i)
    {
        // Index i is the same member in both arrays. A key in either form uses it up: with members
        // Red and Blue and the string key Red, the result is Blue.
        if (!dictionary->ContainsKey((*names)[i]) && !dictionary->ContainsKey((*values)[i]))
        {
            value = (*values)[i];
            return true;
        }
    }
    value = Ref<managed::Object>();
    return false;
}
}  // namespace Game
