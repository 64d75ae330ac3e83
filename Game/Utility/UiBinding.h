#pragma once
// UiBinding: a method of a component on a game object, named as data, with its stored argument
// values (one ParamValue per parameter: the declared type and a text, an integer and a flag).
#include "Platform/Managed/List.h"
#include "Platform/Managed/RuntimeType.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class ParamValue final : public managed::Object
{
    MANAGED_CLASS(ParamValue, managed::Object)
public:
    // The parameter's type (a runtime type object); null marks an entry without a parameter.
    managed::Ref<managed::Object> parameterType;
    managed::Ref<managed::String> typeDisplayName;
    managed::Ref<managed::String> parameterName;
    managed::Ref<managed::String> stringValue = managed::String::New(u"");
    int32_t intValue = 0;
    bool boolValue = false;
};

class UiBinding final : public managed::Object
{
    MANAGED_CLASS(UiBinding, managed::Object)
public:
    void Construct();

    // The text of argument `index`. ArgumentException naming the index and the method when there is
    // no such argument or it is not a text.
    template <class T>
    T GetArgument(int32_t index);

    managed::Ref<ZelvoEngine::GameObject> target;
    managed::Ref<managed::String> componentName;
    managed::Ref<managed::String> methodName;
    managed::Ref<managed::List<managed::Ref<ParamValue>>> parameters;

private:
    [[noreturn]] void ThrowNoArgument(int32_t index);
};

template <class T>
T UiBinding::GetArgument(int32_t index)
{
    static_assert(std::is_same_v<T, managed::Ref<managed::String>>, "bindings hand out text arguments");
    if (!parameters.IsNull() && index >= 0 && index < parameters->get_Count())
    {
        const managed::Ref<ParamValue>& argument = parameters->get_Item(index);
        if (argument->parameterType.Get() == managed::TypeObjectOf<managed::String>())
            return argument->stringValue;
    }
    ThrowNoArgument(index);
}
}  // namespace Game
