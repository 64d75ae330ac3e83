#pragma once
// The class library's JSON reader for script-level objects: the members of a JSON object fill the
// registered instance fields of the same names (bool, integer, floating-point and string fields).
// A text that cannot be read leaves the object untouched. In a text that can, each member is taken
// on its own: one that is null, of the wrong type, out of its field's range or without a field is
// reported by name and the field keeps its value; the others are still read.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Managed/Json/JsonValue.h"
#include "Platform/Managed/Object.h"

namespace managed {

struct JsonFieldReport {
    // The text was well-formed JSON with an object at its top.
    bool read = false;
    // Why it was not.
    JsonError error;
    // One line per member not taken: "member 'FlagA' at line 3: expected true or false, found a string".
    std::vector<std::string> problems;
};

JsonFieldReport ReadJsonFields(std::string_view text, Object& target);
// The same over a parsed object; adds to `problems`.
void FillJsonFields(const JsonValue& object, Object& target, std::vector<std::string>& problems);

}  // namespace managed
