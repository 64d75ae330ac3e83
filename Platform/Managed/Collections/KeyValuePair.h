#pragma once
// System.Collections.Generic.KeyValuePair<K, V>: a value type of a key and its value.
// C++ code may unpack it: for (auto& [key, value] : *dictionary).
#include "Platform/Managed/Registration.h"

namespace managed {

template <class K, class V>
struct KeyValuePair {
    MANAGED_GENERIC_VALUE_TYPE(KeyValuePair, kCorlibImageName, "System.Collections.Generic", "KeyValuePair`2")

    K Key;
    V Value;

    K get_Key() const { return Key; }
    V get_Value() const { return Value; }
};

template <class K, class V>
MANAGED_REGISTER_GENERIC(KeyValuePair<K, V>)
{
    builder.Serializable();
    builder.Field("key", offsetof(KeyValuePair, Key), FieldTypeOf<K>()).Private();
    builder.Field("value", offsetof(KeyValuePair, Value), FieldTypeOf<V>()).Private();
}

}  // namespace managed
