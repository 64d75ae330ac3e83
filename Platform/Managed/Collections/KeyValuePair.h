#pragma once
// System.Collections.Generic.KeyValuePair<K, V>: a value type of a key and its value.
// C++ code may unpack it: for (auto& [key, value] : *dictionary).
#include "Platform/Managed/Registration.h"

namespace managed {

template <class K, class V>
struct KeyValuePair {
    using Self = KeyValuePair;
    static Class* StaticClass() {
        static ClassSlot s_Slot;
        return s_Slot.Get<KeyValuePair>(kCorlibImageName, "System.Collections.Generic", "KeyValuePair`2",
                                        TypeCode::GenericInstance, false);
    }
    static void RegisterMembers(ClassBuilder<KeyValuePair>& builder) {
        builder.Serializable();
        builder.Field("key", offsetof(KeyValuePair, Key), FieldTypeOf<K>()).Private();
        builder.Field("value", offsetof(KeyValuePair, Value), FieldTypeOf<V>()).Private();
    }

    K Key;
    V Value;

    K get_Key() const { return Key; }
    V get_Value() const { return Value; }
};

}  // namespace managed
