#pragma once
// DictionaryUtil: operations over untyped dictionaries (object keys and values): to and from a
// list of [key, value] pairs, renaming a key, and the first member of an enumeration that a
// dictionary does not use yet as a key.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Collections/Dictionary.h"

namespace Game
{
class DictionaryUtil final : public managed::Object
{
    MANAGED_CLASS(DictionaryUtil, managed::Object)
public:
    using ObjectDictionary = managed::Dictionary<managed::Ref<managed::Object>, managed::Ref<managed::Object>>;
    using Pair = managed::Array<managed::Ref<managed::Object>>;
    using PairArray = managed::Array<managed::Ref<Pair>>;

    // One [key, value] array per key, in the dictionary's order.
    static managed::Ref<PairArray> ToPairs(managed::Ref<ObjectDictionary> dictionary);
    // The dictionary then holds exactly the valid pairs: arrays of two non-null entries, the first
    // of each key winning. Other elements are skipped.
    static void FromPairs(managed::Ref<ObjectDictionary> dictionary, managed::Ref<PairArray> pairs);
    // Moves the value of oldKey to newKey; nothing when oldKey is absent. ArgumentException, with
    // nothing changed, when newKey is already another key's.
    static void RenameKey(managed::Ref<ObjectDictionary> dictionary, managed::Ref<managed::Object> oldKey,
                          managed::Ref<managed::Object> newKey);
    // The first member, in declaration order, whose name (as a string) and boxed value are both
    // no key; false with null when every member is used. enumType is the enumeration's type object.
    static bool FirstFreeEnumValue(managed::Ref<ObjectDictionary> dictionary, managed::Object* enumType,
                                   managed::Ref<managed::Object>& value);
};
}  // namespace Game
