#include "Platform/Managed/Text/Enum.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/NumberFormatter.h"
#include "Platform/Managed/Text/Char.h"
#include "Platform/Managed/Text/ClassExtension.h"
#include "Platform/Managed/Text/NumberParser.h"
#include "Platform/Managed/Utf.h"

namespace managed {

namespace {
// Literal field attributes: public, static, literal, with a default value.
constexpr uint16_t kLiteralFieldAttributes = kFieldPublic | kFieldStatic | 0x0040 | 0x8000;

bool IsLiteral(const Field* field) { return (field->attributes & 0x0040) != 0; }

bool IsSigned(const Class* enumClass) {
    switch (enumClass->GetEnumBaseType()->code) {
    case TypeCode::SByte: case TypeCode::Int16: case TypeCode::Int32: case TypeCode::Int64: return true;
    default: return false;
    }
}

Class* EnumClassOf(Object* enumType) {
    if (enumType == nullptr) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: enumType");
    Class* klass = Class::FromSystemType(enumType);
    if (klass == nullptr || !klass->IsEnum()) Throw<ArgumentException>("Type provided must be an Enum.\nParameter name: enumType");
    return klass;
}

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && Char::IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && Char::IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(ignoreCase && Char::ToUpper(a[i]) == Char::ToUpper(b[i]))) return false;
    return true;
}
}  // namespace

namespace detail {
void AddEnumLiteral(Class* enumClass, const char* name, int64_t value) {
    uint32_t size = enumClass->GetInstanceSize();
    // The literal's storage lives as long as the class.
    auto* storage = new unsigned char[sizeof(int64_t)]();
    std::memcpy(storage, &value, size);  // the low bytes hold the value on this little-endian machine
    Field field;
    field.name = name;
    field.type = &enumClass->GetType();
    field.parent = enumClass;
    field.attributes = kLiteralFieldAttributes;
    field.staticAddress = storage;
    LockClassBuilding();
    enumClass->AddField(std::move(field));
    UnlockClassBuilding();
}
}  // namespace detail

int64_t Enum::ValueOf(const Class* enumClass, const void* value) {
    uint32_t size = enumClass->GetInstanceSize();
    if (IsSigned(enumClass)) {
        switch (size) {
        case 1: { int8_t v; std::memcpy(&v, value, 1); return v; }
        case 2: { int16_t v; std::memcpy(&v, value, 2); return v; }
        case 4: { int32_t v; std::memcpy(&v, value, 4); return v; }
        default: { int64_t v; std::memcpy(&v, value, 8); return v; }
        }
    }
    uint64_t v = 0;
    std::memcpy(&v, value, size);
    return static_cast<int64_t>(v);
}

Ref<Object> Enum::BoxValue(Class* enumClass, int64_t value) {
    unsigned char bytes[sizeof(int64_t)];
    std::memcpy(bytes, &value, sizeof(bytes));
    return enumClass->Box(bytes);
}

std::u16string Enum::NameOf(const Class* enumClass, int64_t value) {
    for (const Field* field : enumClass->GetFields())
        if (IsLiteral(field) && ValueOf(enumClass, field->staticAddress) == value) return Utf8ToUtf16(field->name);
    return IsSigned(enumClass) ? FormatInteger(value, u"") : FormatUnsigned(static_cast<uint64_t>(value), u"");
}

bool Enum::TryParse(Class* enumClass, std::u16string_view text, bool ignoreCase, int64_t& value) {
    text = Trimmed(text);
    if (text.empty()) return false;
    if (Char::IsDigit(text.front()) || text.front() == u'-' || text.front() == u'+') {
        return ParseInteger(text, INT64_MIN, INT64_MAX, value) == ParseStatus::Ok;
    }
    value = 0;
    while (true) {
        std::size_t comma = text.find(u',');
        std::u16string_view name = Trimmed(text.substr(0, comma));
        bool found = false;
        for (const Field* field : enumClass->GetFields()) {
            if (IsLiteral(field) && SameName(Utf8ToUtf16(field->name), name, ignoreCase)) {
                value |= ValueOf(enumClass, field->staticAddress);
                found = true;
                break;
            }
        }
        if (!found) return false;
        if (comma == std::u16string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

Ref<String> Enum::ToString(Object* boxedValue) {
    if (boxedValue == nullptr) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: value");
    Class* klass = boxedValue->GetClass();
    if (!klass->IsEnum()) Throw<ArgumentException>("The value passed in must be an enum base or an underlying type for an enum.");
    return String::New(NameOf(klass, ValueOf(klass, Class::Unbox(boxedValue))));
}

Ref<Object> Enum::Parse(Object* enumType, const Ref<String>& value) { return Parse(enumType, value, false); }

Ref<Object> Enum::Parse(Object* enumType, const Ref<String>& value, bool ignoreCase) {
    Class* klass = EnumClassOf(enumType);
    if (value.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: value");
    int64_t parsed = 0;
    if (!TryParse(klass, value->View(), ignoreCase, parsed))
        Throw<ArgumentException>("Requested value '" + value->ToUtf8() + "' was not found.");
    return BoxValue(klass, parsed);
}

Ref<Array<Ref<Object>>> Enum::GetValues(Object* enumType) {
    Class* klass = EnumClassOf(enumType);
    std::vector<Ref<Object>> values;
    for (const Field* field : klass->GetFields())
        if (IsLiteral(field)) values.push_back(klass->Box(field->staticAddress));
    Ref<Array<Ref<Object>>> array = Array<Ref<Object>>::New(static_cast<int32_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) array->Data()[i] = values[i];
    return array;
}

Ref<Array<Ref<String>>> Enum::GetNames(Object* enumType) {
    Class* klass = EnumClassOf(enumType);
    std::vector<const char*> names;
    for (const Field* field : klass->GetFields())
        if (IsLiteral(field)) names.push_back(field->name);
    Ref<Array<Ref<String>>> array = Array<Ref<String>>::New(static_cast<int32_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) array->Data()[i] = String::FromUtf8(names[i]);
    return array;
}

bool Enum::IsDefined(Object* enumType, Object* value) {
    Class* klass = EnumClassOf(enumType);
    if (value == nullptr) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: value");
    if (auto* name = dynamic_cast<String*>(value)) {
        for (const Field* field : klass->GetFields())
            if (IsLiteral(field) && Utf8ToUtf16(field->name) == name->View()) return true;
        return false;
    }
    if (value->GetClass() != klass && value->GetClass() != klass->GetElementClass())
        Throw<ArgumentException>("Object must be the same type as the enum.");
    int64_t number = ValueOf(klass, Class::Unbox(value));  // the enum or its underlying type: same bytes
    for (const Field* field : klass->GetFields())
        if (IsLiteral(field) && ValueOf(klass, field->staticAddress) == number) return true;
    return false;
}

void RegisterEnumFunctions() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        using O = Object*;
        using S = const Ref<String>&;
        ClassExtension(detail::EnumBaseClass())
            .Static<static_cast<Ref<String> (*)(O)>(&Enum::ToString)>("ToString")
            .Static<static_cast<Ref<Object> (*)(O, S)>(&Enum::Parse)>("Parse")
            .Static<static_cast<Ref<Object> (*)(O, S, bool)>(&Enum::Parse)>("Parse")
            .Static<&Enum::GetValues>("GetValues")
            .Static<&Enum::GetNames>("GetNames")
            .Static<&Enum::IsDefined>("IsDefined");
    });
}

}  // namespace managed
