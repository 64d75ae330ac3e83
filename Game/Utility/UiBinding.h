#pragma once
// UiBinding: a public method of a component on a game object, named as data (the object, the
// component's type name and the method's name), with the values entered for its parameters
// (ParamValue). The names are resolved by reflection when the binding is resolved or first invoked.
#include "Game/Utility/ParamValue.h"
#include "Platform/Managed/Reflection/MemberInfo.h"
#include "Platform/Managed/RuntimeType.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class UiBinding final : public managed::Object
{
    MANAGED_CLASS(UiBinding, managed::Object)
public:
    using ObjectArray = managed::Array<managed::Ref<managed::Object>>;

    void Construct();

    // Binds the named method of the component (its object and type name), then resolves.
    void Bind(managed::Ref<ZelvoEngine::Component> component, managed::Ref<managed::String> method);
    void Bind(managed::Ref<ZelvoEngine::Component> component, managed::Ref<managed::String> method,
              managed::Ref<managed::Object> argument);
    void Bind(managed::Ref<ZelvoEngine::Component> component, managed::Ref<managed::String> method,
              managed::Ref<ObjectArray> argumentValues);
    // The value of the first parameter (ignored when of another type), then resolves.
    void SetArgument(managed::Ref<managed::Object> value);
    void SetArguments(managed::Ref<ObjectArray> values);
    // Another object: the component, method and parameters are cleared.
    void SetTarget(managed::Ref<ZelvoEngine::GameObject> value);
    // Another component: the method and parameters are cleared.
    void SetComponentName(managed::Ref<managed::String> value);
    void Clear();

    managed::Ref<ZelvoEngine::GameObject> get_target() { return target; }
    managed::Ref<managed::String> get_componentName() { return componentName; }
    managed::Ref<managed::String> get_methodName() { return methodName; }

    // The bound method's parameters with the values entered; an empty list (not kept) when the
    // component or method is not found.
    managed::Ref<ParamValue::ParamList> GetParameters();
    managed::Ref<ObjectArray> GetArgumentValues();
    // Finds the component and method and builds the arguments; leaves the binding unresolved when
    // the object is gone, a name is empty or nothing of that name is found.
    void Resolve();
    // Calls the method (resolving first when unresolved and the object is live). An unresolved
    // binding raises NullReferenceException; what the method throws reaches the caller wrapped
    // in TargetInvocationException.
    void Invoke();

    // The text of argument `index`. ArgumentException naming the index and the method when there is
    // no such argument or it is not a text.
    template <class T>
    T GetArgument(int32_t index);

    managed::Ref<ZelvoEngine::GameObject> target;
    managed::Ref<managed::String> componentName;
    managed::Ref<managed::String> methodName;
    managed::Ref<ParamValue::ParamList> parameters;
    managed::Ref<managed::MethodInfo> resolvedMethod;
    managed::Ref<ZelvoEngine::Component> resolvedComponent;
    managed::Ref<ObjectArray> arguments;

    // The public instance method of that name on the class or a base; null when there is none.
    static const managed::Method* FindPublicMethod(managed::Class* klass, const managed::Ref<managed::String>& name);

private:
    managed::Ref<ZelvoEngine::Component> FindComponent();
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
