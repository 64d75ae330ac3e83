#pragma once
// A parsed JSON value as untyped script-level objects: null, a boxed bool, a boxed int (a whole
// number in the int range written without fraction or exponent) or double, a string, an array of
// objects, or a dictionary from member name to object in the written order.
#include "Platform/Managed/Json/JsonValue.h"
#include "Platform/Managed/Ref.h"

namespace managed {

class Object;

Ref<Object> JsonToObjects(const JsonValue& value);

}  // namespace managed
