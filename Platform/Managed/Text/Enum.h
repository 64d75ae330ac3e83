#pragma once
// Enum names and values by metadata, and System.Enum's static members.
//
// Each enum lists its names once, beside its MANAGED_ENUM registration:
//
//     MANAGED_ENUM(Mood, "GameScripts", "", "Mood")
//     MANAGED_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry})
//
// The names become the enum class's public static literal fields, in that order.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace managed {

namespace detail {
void AddEnumLiteral(Class* enumClass, const char* name, int64_t value);
}

template <class E>
bool RegisterEnumNames(std::initializer_list<std::pair<const char*, E>> names) {
    Class* klass = ClassOf<E>();
    for (const auto& [name, value] : names) detail::AddEnumLiteral(klass, name, static_cast<int64_t>(value));
    return true;
}

#define MANAGED_ENUM_NAMES(Type, ...)                                                         \
    static const bool MANAGED_CONCAT(s_ManagedEnumNames, __COUNTER__) =                       \
        ::managed::RegisterEnumNames<Type>({__VA_ARGS__});

// Registered on System.Enum.
struct Enum {
    // The name of a boxed enum value; its number when no name has that value.
    static Ref<String> ToString(Object* boxedValue);
    // A name, a number, or names separated by commas (their values or'ed), with white space
    // around. ArgumentNullException, ArgumentException for a class that is not an enum or a
    // name that is not defined.
    static Ref<Object> Parse(Object* enumType, const Ref<String>& value);
    static Ref<Object> Parse(Object* enumType, const Ref<String>& value, bool ignoreCase);
    static Ref<Array<Ref<Object>>> GetValues(Object* enumType);  // boxed, in declaration order
    static Ref<Array<Ref<String>>> GetNames(Object* enumType);
    static bool IsDefined(Object* enumType, Object* value);  // a boxed value or a name

    // C++ forms.
    static int64_t ValueOf(const Class* enumClass, const void* value);
    static Ref<Object> BoxValue(Class* enumClass, int64_t value);
    static bool TryParse(Class* enumClass, std::u16string_view text, bool ignoreCase, int64_t& value);
    static std::u16string NameOf(const Class* enumClass, int64_t value);
};

void RegisterEnumFunctions();

template <class E>
Ref<String> EnumToString(E value) {
    return Enum::ToString(Box<E>(value).Get());
}

// ArgumentException for a name that is not defined.
template <class E>
E EnumParse(const Ref<String>& text, bool ignoreCase = false) {
    Ref<Object> boxed = Enum::Parse(ClassOf<E>()->GetSystemType(), text, ignoreCase);
    return Unbox<E>(boxed.Get());
}

}  // namespace managed
