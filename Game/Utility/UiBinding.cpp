/*
 * Keeps a method call as data and turns it into a reflection call. Resolving looks the component
 * up on the target object, searches its class chain for the method, and stores the method, the
 * component and the argument array. Changing the target or the component name drops whatever was
 * chosen below it, while binding and setting arguments resolve again at once. Invoking works from
 * the stored result and resolves first only when no method is stored.
 */
#include "Game/Utility/UiBinding.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Class.h"
#include "Platform/Managed/Method.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"

namespace
{
using BindMethod = void (Game::UiBinding::*)(managed::Ref<ZelvoEngine::Component>, managed::Ref<managed::String>);
using BindWithArgument = void (Game::UiBinding::*)(managed::Ref<ZelvoEngine::Component>, managed::Ref<managed::String>,
                                                   managed::Ref<managed::Object>);
using BindWithArguments = void (Game::UiBinding::*)(managed::Ref<ZelvoEngine::Component>, managed::Ref<managed::String>,
                                                    managed::Ref<Game::UiBinding::ObjectArray>);
}  // namespace

MANAGED_REGISTER(Game::UiBinding, Game::kGameImage, "", "UiBinding")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(target);
    MANAGED_FIELD(componentName);
    MANAGED_FIELD(methodName);
    MANAGED_FIELD(parameters);
    // These three are derived from the fields above, so they are not saved; Resolve builds them
    // again.
    MANAGED_FIELD(resolvedMethod).Private().NotSerialized();
    MANAGED_FIELD(resolvedComponent).Private().NotSerialized();
    MANAGED_FIELD(arguments).Private().NotSerialized();
    // Bind is overloaded, so each registration needs a pointer type that picks one version.
    MANAGED_METHOD_OVERLOAD(Bind, BindMethod);
    MANAGED_METHOD_OVERLOAD(Bind, BindWithArgument);
    MANAGED_METHOD_OVERLOAD(Bind, BindWithArguments);
    MANAGED_METHOD(SetArgument);
    MANAGED_METHOD(SetArguments);
    MANAGED_METHOD(SetTarget);
    MANAGED_METHOD(SetComponentName);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(get_target);
    MANAGED_METHOD(get_componentName);
    MANAGED_METHOD(get_methodName);
    MANAGED_METHOD(GetParameters);
    MANAGED_METHOD(GetArgumentValues);
    MANAGED_METHOD(Resolve);
    MANAGED_METHOD(Invoke);
}

namespace Game
{
using managed::Ref;
using managed::String;

void UiBinding::Construct() { parameters = managed::New<ParamValue::ParamList>(); }

// The search starts at the class itself and moves up, so a derived method is found before a base
// method of the same name. Parameters are not compared: among overloads in one class, the first
// one listed is taken.
const managed::Method* UiBinding::FindPublicMethod(managed::Class* klass, const Ref<String>& name)
{
    if (klass == nullptr || managed::IsNullOrEmpty(name))
        return nullptr;
    const std::string wanted = name->ToUtf8();
    for (managed::Class* current = klass; current != nullptr; current = current->GetParent())
        for (const managed::Method* method : current->GetMethods())
            if (wanted == method->name && method->IsPublic() && !method->IsStatic() && !method->IsConstructor() &&
                (method->flags & managed::kMethodGenericDefinition) == 0)
                return method;
    return nullptr;
}

void UiBinding::Bind(Ref<ZelvoEngine::Component> component, Ref<String> method)
{
    // The component must not be null. It is not stored here; Resolve finds it again through the
    // object and the type name.
    target = component->get_gameObject();
    componentName = String::FromUtf8(component->GetClass()->GetName());
    methodName = std::move(method);
    Resolve();
}

void UiBinding::Bind(Ref<ZelvoEngine::Component> component, Ref<String> method, Ref<managed::Object> argument)
{
    // Binding comes first because SetArgument asks for the parameters of the method now named. Its
    // own Resolve then rebuilds the arguments with the value in them.
    Bind(std::move(component), std::move(method));
    SetArgument(std::move(argument));
}

void UiBinding::Bind(Ref<ZelvoEngine::Component> component, Ref<String> method, Ref<ObjectArray> argumentValues)
{
    Bind(std::move(component), std::move(method));
    SetArguments(std::move(argumentValues));
}

void UiBinding::SetArgument(Ref<managed::Object> value)
{
    Ref<ParamValue::ParamList> list = GetParameters();
    // For a method without parameters the value is dropped.
    if (list->get_Count() > 0)
        list->get_Item(0)->SetValue(std::move(value));
    Resolve();
}

void UiBinding::SetArguments(Ref<ObjectArray> values)
{
    Ref<ParamValue::ParamList> list = GetParameters();
    // The values may not outnumber the parameters. With 1 value for 2 parameters, the second keeps
    // what was entered for it.
    for (int32_t i = 0; i < values->GetLength(); ++i)
        list->get_Item(i)->SetValue(values->Data()[i]);
    Resolve();
}

void UiBinding::SetTarget(Ref<ZelvoEngine::GameObject> value)
{
    target = std::move(value);
    componentName = nullptr;
    methodName = nullptr;
    parameters = nullptr;
    // An empty resolvedMethod is what marks the binding as unresolved. Left in place, it would let
    // Invoke go on calling the old object's method.
    resolvedMethod = nullptr;
}

void UiBinding::SetComponentName(Ref<String> value)
{
    componentName = std::move(value);
    methodName = nullptr;
    parameters = nullptr;
    resolvedMethod = nullptr;
}

// Unlike the two setters above, this also lets go of the resolved component and the argument
// array.
void UiBinding::Clear()
{
    target = nullptr;
    componentName = nullptr;
    methodName = nullptr;
    parameters = nullptr;
    resolvedMethod = nullptr;
    resolvedComponent = nullptr;
    arguments = nullptr;
}

Ref<ZelvoEngine::Component> UiBinding::FindComponent()
{
    if (!target || managed::IsNullOrEmpty(componentName))
        return {};
    return target->GetComponent(componentName);
}

Ref<ParamValue::ParamList> UiBinding::GetParameters()
{
    Ref<ZelvoEngine::Component> component = FindComponent();
    const managed::Method* method = component ? FindPublicMethod(component->GetClass(), methodName) : nullptr;
    if (method == nullptr)
        return managed::New<ParamValue::ParamList>();
    std::vector<ParamValue::Shape> shape;
    // Reflection supplies only the classes here, so the shapes have no names. Their order is the
    // order in which the arguments are passed.
    for (const managed::Type* parameter : method->parameters)
        shape.push_back({parameter->klass, nullptr});
    return ParamValue::Merge(parameters, shape);
}

Ref<UiBinding::ObjectArray> UiBinding::GetArgumentValues() { return ParamValue::ArgumentValues(GetParameters()); }

void UiBinding::Resolve()
{
    // A binding whose names no longer match anything is unresolved, not left on its old method.
    resolvedMethod = nullptr;
    if (!target || managed::IsNullOrEmpty(componentName) || managed::IsNullOrEmpty(methodName))
        return;
    Ref<ZelvoEngine::Component> component = target->GetComponent(componentName);
    if (!component)
        return;
    // Stored before the method is looked up, so a set component does not mean that the binding is
    // resolved; only resolvedMethod tells.
    resolvedComponent = component;
    const managed::Method* method = FindPublicMethod(component->GetClass(), methodName);
    if (method == nullptr)
        return;
    resolvedMethod = managed::New<managed::MethodInfo>(method);
    // Invoke passes this array and does not read parameters again, so a value changed directly in
    // the list needs another Resolve to reach the call.
    arguments = GetArgumentValues();
}

void UiBinding::Invoke()
{
    if (resolvedMethod.IsNull())
    {
        // With neither a method nor a target the call ends quietly. With a target whose names
        // match nothing, resolvedMethod is still null at the call below.
        if (!target)
            return;
        Resolve();
    }
    resolvedMethod->Invoke(resolvedComponent.Get(), arguments);
}

void UiBinding::ThrowNoArgument(int32_t index)
{
    // Index 2 on a method named Show gives "No text argument 2 in the binding of method Show"; a
    // null method name becomes an empty text.
    const Ref<String> message = MANAGED_STR("No text argument ") + managed::Int32::ToString(index) +
                                MANAGED_STR(" in the binding of method ") +
                                (methodName.IsNull() ? String::New(u"") : methodName);
    managed::Throw(Ref<managed::Exception>(managed::New<managed::ArgumentException>(message)));
}
}  // namespace Game
