#pragma once
// ParamValue: one parameter of a method or constructor named as data, with the value entered for
// it: the parameter's type, a text (also for enumerations, by member name), an integer and a flag.
// The bindings by name (UiBinding, TypedEventBinding) keep a list of them and turn it into the
// argument array of the call.
#include <vector>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"

namespace Game
{
class ParamValue final : public managed::Object
{
    MANAGED_CLASS(ParamValue, managed::Object)
public:
    using ParamList = managed::List<managed::Ref<ParamValue>>;

    // The value when its run-time type is exactly the parameter's type; anything else is ignored.
    void SetValue(managed::Ref<managed::Object> value);

    // One parameter of a member: its class and, where the metadata knows it, its name.
    struct Shape
    {
        managed::Class* klass = nullptr;
        const char* name = nullptr;
    };

    // The parameter list of a member of that shape, merged into `cached` so that the values
    // entered stay: entry i takes type and name of parameter i, parameters beyond the cached count
    // are appended, cached entries beyond the parameter count lose their type. A null `cached`
    // becomes the fresh list.
    static managed::Ref<ParamList> Merge(managed::Ref<ParamList>& cached, const std::vector<Shape>& shape);
    // One argument per entry with a type, in order: an enumeration parsed from the text
    // (ArgumentException for a name that is no member; its zero value while no name is entered),
    // an integer, a flag or a text; null for any other type.
    static managed::Ref<managed::Array<managed::Ref<managed::Object>>> ArgumentValues(const managed::Ref<ParamList>& parameters);

    // The parameter's type (a System.Type object); null marks an entry without a parameter.
    managed::Ref<managed::Object> parameterType;
    managed::Ref<managed::String> typeDisplayName;
    managed::Ref<managed::String> parameterName;
    managed::Ref<managed::String> stringValue = managed::String::New(u"");
    int32_t intValue = 0;
    bool boolValue = false;
};
}  // namespace Game
