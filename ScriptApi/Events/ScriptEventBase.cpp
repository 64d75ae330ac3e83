/*
 * Holds the machinery shared by the script events: a group of stored calls from scene data, a list
 * of calls ready to run, and a dirty flag between them. Loading marks the event dirty; the next
 * invocation has the group add its calls to the list, clears the flag and runs the list. While
 * building, a stored call asks back here for its method, and the search is made by name and by the
 * parameter types its mode implies.
 */
#include "ScriptApi/Events/ScriptEventBase.h"

#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/EngineAttributes.h"

namespace {
using ZelvoEngine::ScriptEventBase;
using FindMethodOfCall = managed::Ref<managed::MethodInfo> (ScriptEventBase::*)(managed::Ref<ZelvoEngine::StoredCall>);
using FindMethodByMode = managed::Ref<managed::MethodInfo> (ScriptEventBase::*)(managed::Ref<managed::String>, managed::Ref<managed::Object>,
                                                                                 ZelvoEngine::StoredCallMode, managed::Object*);
using RemoveByMethod = void (ScriptEventBase::*)(managed::Ref<managed::Object>, managed::Ref<managed::MethodInfo>);

// Instance methods, public or not (52).
constexpr managed::BindingFlags kInstanceMethods =
    managed::BindingFlags::Instance | managed::BindingFlags::Public | managed::BindingFlags::NonPublic;
}  // namespace

MANAGED_REGISTER(ZelvoEngine::ScriptEventBase, ZelvoEngine::kEngineImage, "ZelvoEngine", "ScriptEventBase")
{
    builder.Serializable().Implements<ZelvoEngine::ISerializationCallbackReceiver>();
    // The call list and the dirty flag are derived state and stay out of scene data; the group and
    // the type name are what is stored.
    MANAGED_FIELD(callList).Private().NotSerialized();
    MANAGED_FIELD(storedCallGroup).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(typeName).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(storedCallsDirty).Private().NotSerialized();
    MANAGED_METHOD(OnBeforeSerialize).Virtual();
    MANAGED_METHOD(OnAfterDeserialize).Virtual();
    MANAGED_METHOD(FindMethodByName).Virtual();
    MANAGED_METHOD(CreateCall).Virtual();
    MANAGED_METHOD(AddCall);
    // The member pointer types pick one overload each; the overload that takes an EventMethodKey
    // is not registered for script code.
    MANAGED_METHOD_OVERLOAD(RemoveCallsFor, RemoveByMethod);
    MANAGED_METHOD(MarkStoredCallsDirty);
    MANAGED_METHOD(RebuildStoredCallsIfNeeded);
    MANAGED_METHOD_OVERLOAD(FindMethod, FindMethodOfCall);
    MANAGED_METHOD_OVERLOAD(FindMethod, FindMethodByMode);
    MANAGED_METHOD(FindValidMethod);
}

namespace ZelvoEngine {

namespace {
managed::Ref<managed::String> OwnTypeName(managed::Object* event)
{
    return managed::GetAssemblyQualifiedName(event->GetClass()->GetSystemType());
}

// The order of the classes is the order of the parameters, and an empty list gives an array of
// length zero, which stands for a method without parameters.
managed::Ref<managed::Array<managed::Ref<managed::Object>>> TypesOf(std::initializer_list<managed::Class*> classes)
{
    auto types = managed::Array<managed::Ref<managed::Object>>::New(static_cast<int32_t>(classes.size()));
    int32_t i = 0;
    for (managed::Class* klass : classes)
        types->Data()[i++] = managed::Ref<managed::Object>(klass->GetSystemType());
    return types;
}
}  // namespace

void ScriptEventBase::Construct()
{
    // Starting dirty makes the first invocation look at the stored calls even when the event was
    // never deserialized.
    storedCallsDirty = true;
    callList = managed::New<EventCallList>();
    storedCallGroup = managed::New<StoredCallGroup>();
    typeName = OwnTypeName(this);
}

void ScriptEventBase::OnAfterDeserialize()
{
    MarkStoredCallsDirty();
    // The loaded name is replaced by that of the object's actual class, so a name stored under
    // another class does not survive loading.
    typeName = OwnTypeName(this);
}

void ScriptEventBase::AddCall(managed::Ref<EventCall> call)
{
    callList->AddRuntimeCall(std::move(call));
}

void ScriptEventBase::RemoveCallsFor(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method)
{
    if (method.IsNull())
        return;  // no call is made without a method
    // Both overloads end in the same key of target and method, which is also how RemoveHandler of
    // the one-argument event finds its calls.
    RemoveCallsFor(EventCall::KeyOf(target.Get(), method.Get()));
}

void ScriptEventBase::RemoveCallsFor(const EventMethodKey& method)
{
    callList->RemoveRuntimeCalls(method);
}

void ScriptEventBase::MarkStoredCallsDirty()
{
    // The calls built earlier go at once, not at the next rebuild; otherwise the rebuild would add
    // the stored calls a second time beside them.
    callList->ClearStoredCalls();
    storedCallsDirty = true;
}

void ScriptEventBase::RebuildStoredCallsIfNeeded()
{
    if (!storedCallsDirty)
        return;
    storedCallGroup->AddRuntimeCallsTo(callList, managed::Ref<ScriptEventBase>(this));
    // Cleared only after the group has returned, so an exception while building leaves the event
    // dirty and the next invocation tries again.
    storedCallsDirty = false;
}

void ScriptEventBase::Invoke(const EventArguments& args)
{
    managed::Ref<ScriptEventBase> keepAlive(this);  // a call may drop the last reference to the event
    RebuildStoredCallsIfNeeded();
    callList->Invoke(args);
}

managed::Ref<managed::MethodInfo> ScriptEventBase::FindMethod(managed::Ref<StoredCall> call)
{
    // Resolved for every mode, though only ObjectArgument uses it. ResolveObjectType falls back to
    // the engine object class and does not return null, so the result can be used directly.
    managed::Class* argumentType = call->get_arguments()->ResolveObjectType();
    return FindMethod(call->get_methodName(), managed::Ref<managed::Object>(call->get_target().Get()), call->get_mode(),
                      argumentType->GetSystemType());
}

managed::Ref<managed::MethodInfo> ScriptEventBase::FindMethod(managed::Ref<managed::String> name, managed::Ref<managed::Object> target,
                                                              StoredCallMode mode, managed::Object* argumentType)
{
    // The mode decides the parameter list to search for: EventArguments leaves it to the concrete
    // event's override, NoArguments gives an empty list, and the others give one type.
    // IntArgument, for example, searches for a method with a single int32_t parameter.
    // CreateRuntimeCall switches on the same mode, so a change here needs the matching change
    // there.
    switch (mode)
    {
    case StoredCallMode::EventArguments: return FindMethodByName(std::move(name), std::move(target));
    case StoredCallMode::NoArguments: return FindValidMethod(std::move(target), std::move(name), TypesOf({}));
    case StoredCallMode::ObjectArgument:
    {
        // Without a usable type the parameter is taken to be the engine object class.
        managed::Class* type = argumentType != nullptr ? managed::Class::FromSystemType(argumentType) : nullptr;
        return FindValidMethod(std::move(target), std::move(name), TypesOf({type != nullptr ? type : ZelvoEngine::Object::StaticClass()}));
    }
    case StoredCallMode::IntArgument: return FindValidMethod(std::move(target), std::move(name), TypesOf({managed::ClassOf<int32_t>()}));
    case StoredCallMode::FloatArgument: return FindValidMethod(std::move(target), std::move(name), TypesOf({managed::ClassOf<float>()}));
    case StoredCallMode::StringArgument:
        return FindValidMethod(std::move(target), std::move(name), TypesOf({managed::String::StaticClass()}));
    case StoredCallMode::BoolArgument: return FindValidMethod(std::move(target), std::move(name), TypesOf({managed::ClassOf<bool>()}));
    }
    return {};  // a mode above 6
}

managed::Ref<managed::MethodInfo> ScriptEventBase::FindValidMethod(managed::Ref<managed::Object> target, managed::Ref<managed::String> name,
                                                                   const managed::Ref<managed::Array<managed::Ref<managed::Object>>>& argumentTypes)
{
    managed::Object* type = target->GetClass()->GetSystemType();
    managed::Object* root = managed::Object::StaticClass()->GetSystemType();
    // The walk starts at the target's own class, so a method of a derived class is found before
    // one of its bases. Asking each base in turn also reaches private methods declared there,
    // which .NET reflection does not report through a derived type. The root object class itself
    // is not asked.
    for (; type != nullptr && type != root; type = managed::GetBaseType(type))
    {
        managed::Ref<managed::MethodInfo> method = managed::GetMethod(type, name, kInstanceMethods, nullptr, argumentTypes, nullptr);
        if (method.IsNull())
            continue;
        managed::Ref<managed::Array<managed::Ref<managed::Object>>> parameters = method->GetParameterTypes();
        bool agrees = true;
        // Guards against a match that would need boxing: for an int32_t argument, a parameter of
        // the root object type compares false with true, the method is passed over and the search
        // goes on in the base class. The loop counts the method's parameters but indexes both
        // arrays, so it relies on GetMethod returning a method with as many parameters as types
        // were given.
        for (int32_t i = 0; agrees && i < parameters->GetLength(); ++i)
            agrees = managed::IsPrimitive(parameters->Data()[i].Get()) == managed::IsPrimitive(argumentTypes->Data()[i].Get());
        if (agrees)
            return method;
    }
    return {};
}

managed::Ref<managed::String> ScriptEventBase::ToString()
{
    // The qualified call takes the root class's text and does not come back into this override;
    // the class name added is that of the actual event class.
    return managed::Object::ToString() + MANAGED_STR(" for type ") + managed::String::FromUtf8(GetClass()->GetFullName());
}

}  // namespace ZelvoEngine
