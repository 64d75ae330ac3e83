/*
 * Builds the script-level objects for a parsed JSON value by recursion, one call per value, so
 * that the depth of calls follows the nesting of the JSON.
 */
#include "Platform/Managed/Json/JsonObjects.h"

#include <limits>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/String.h"

namespace managed {

Ref<Object> JsonToObjects(const JsonValue& value) {
    switch (value.kind) {
        case JsonValue::kNull: return {};
        case JsonValue::kBool: return Box<bool>(value.boolean);
        case JsonValue::kNumber:
            // 5 becomes a boxed int; 5.0 and 5e0 are not marked integral and 3000000000 is past
            // the int range, so these become doubles.
            if (value.integral && value.number >= std::numeric_limits<int32_t>::lowest() &&
                value.number <= std::numeric_limits<int32_t>::max())
                return Box<int32_t>(static_cast<int32_t>(value.number));
            return Box<double>(value.number);
        case JsonValue::kString: return String::New(value.text);
        case JsonValue::kArray: {
            Ref<Array<Ref<Object>>> items = Array<Ref<Object>>::New(static_cast<int32_t>(value.items.size()));
            for (size_t i = 0; i < value.items.size(); ++i) (*items)[static_cast<int32_t>(i)] = JsonToObjects(value.items[i]);
            return items;
        }
        case JsonValue::kObject: {
            Ref<Dictionary<Ref<Object>, Ref<Object>>> members = New<Dictionary<Ref<Object>, Ref<Object>>>();
            // ParseJson refuses an object that gives a name twice, so the keys added from its
            // result are distinct.
            for (const JsonMember& member : value.members) members->Add(String::New(member.name), JsonToObjects(member.value));
            return members;
        }
    }
    return {};
}

}  // namespace managed
