/*
 * Copies the members of a parsed JSON object straight into the memory of a script-level object, at
 * the offsets registered for its fields. ReadJsonFields parses the whole text first and only then
 * hands the root to FillJsonFields, which finds each member's field by name and lets Store check
 * kind and range before writing. Store answers with an empty string or a reason, and the reasons
 * gather in the problem list without stopping the walk.
 */
#include "Platform/Managed/Json/JsonFieldReader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/String.h"
#include "Platform/Managed/Utf.h"

namespace managed {

namespace {

// Searches the object's own class first and then its parents, so a field of a derived class hides
// a parent's field of the same name. The comparison is exact, case included.
const Field* FindInstanceField(const Class* klass, std::string_view name) {
    for (; klass != nullptr; klass = klass->GetParent())
        for (const Field* field : klass->GetFields())
            if (!field->IsStatic() && name == field->name) return field;
    return nullptr;
}

// Writes only when the number is whole and fits T; the memory is untouched otherwise.
template <class T>
bool StoreInteger(double number, void* at) {
    // Both limits are exact doubles: the lowest is a power of two, the highest plus one too.
    const double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    // max() itself may not fit a double, so half of it is rounded up to a power of two and
    // doubled: for int8_t 127 / 2 + 1 = 64 gives 128, for int64_t the result is 2^63. The test
    // below is therefore >= and not >.
    const double pastHighest = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (std::trunc(number) != number || number < lowest || number >= pastHighest) return false;
    const T value = static_cast<T>(number);
    std::memcpy(at, &value, sizeof value);
    return true;
}

// Empty when stored; otherwise why not.
std::string Store(const Field& field, const JsonValue& value, char* object) {
    void* at = object + field.offset;
    const TypeCode code = field.type->code;
    // Tested ahead of the type, so a null does not clear a string field either.
    if (value.kind == JsonValue::kNull) return "null";
    const auto expected = [&](const char* what) { return std::string("expected ") + what + ", found " + value.KindName(); };
    switch (code) {
        case TypeCode::Boolean:
            if (value.kind != JsonValue::kBool) return expected("true or false");
            *static_cast<bool*>(at) = value.boolean;
            return {};
        case TypeCode::String:
            if (value.kind != JsonValue::kString) return expected("a string");
            *static_cast<Ref<String>*>(at) = String::New(value.text);
            return {};
        case TypeCode::Single:
        case TypeCode::Double:
            if (value.kind != JsonValue::kNumber) return expected("a number");
            if (code == TypeCode::Double) {
                *static_cast<double*>(at) = value.number;
            } else {
                // Checked before the narrowing: 1e39 is a valid double but past the largest float,
                // about 3.4e38.
                if (std::fabs(value.number) > std::numeric_limits<float>::max()) return "out of the field's range";
                *static_cast<float*>(at) = static_cast<float>(value.number);
            }
            return {};
        case TypeCode::SByte:
        case TypeCode::Byte:
        case TypeCode::Int16:
        case TypeCode::UInt16:
        case TypeCode::Int32:
        case TypeCode::UInt32:
        case TypeCode::Int64:
        case TypeCode::UInt64: {
            if (value.kind != JsonValue::kNumber) return expected("a whole number");
            bool stored = false;
            switch (code) {
                case TypeCode::SByte: stored = StoreInteger<int8_t>(value.number, at); break;
                case TypeCode::Byte: stored = StoreInteger<uint8_t>(value.number, at); break;
                case TypeCode::Int16: stored = StoreInteger<int16_t>(value.number, at); break;
                case TypeCode::UInt16: stored = StoreInteger<uint16_t>(value.number, at); break;
                case TypeCode::Int32: stored = StoreInteger<int32_t>(value.number, at); break;
                case TypeCode::UInt32: stored = StoreInteger<uint32_t>(value.number, at); break;
                case TypeCode::Int64: stored = StoreInteger<int64_t>(value.number, at); break;
                // Only UInt64 is left for the default, as the outer case labels admit no other
                // code.
                default: stored = StoreInteger<uint64_t>(value.number, at); break;
            }
            return stored ? std::string() : "not a whole number in the field's range";
        }
        default:
            return "its field is of a type the reader does not fill";
    }
}

}  // namespace

void FillJsonFields(const JsonValue& object, Object& target, std::vector<std::string>& problems) {
    const Class* klass = target.GetClass();
    char* base = reinterpret_cast<char*>(&target);
    for (const JsonMember& member : object.members) {
        const std::string name = Utf16ToUtf8(member.name);
        const Field* field = FindInstanceField(klass, name);
        std::string problem = field == nullptr ? std::string("no such field in ") + klass->GetName()
                                               : Store(*field, member.value, base);
        if (!problem.empty()) problems.push_back("member '" + name + "' at line " + std::to_string(member.value.line) + ": " + problem);
    }
}

JsonFieldReport ReadJsonFields(std::string_view text, Object& target) {
    JsonFieldReport report;
    JsonValue root;
    if (!ParseJson(text, root, report.error)) return report;
    if (root.kind != JsonValue::kObject) {
        report.error = {root.line, root.column, std::string("expected an object, found ") + root.KindName()};
        return report;
    }
    report.read = true;
    FillJsonFields(root, target, report.problems);
    return report;
}

}  // namespace managed
