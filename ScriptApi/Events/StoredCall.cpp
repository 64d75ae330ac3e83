/*
 * Turns a call stored in scene data into one that can run. CreateRuntimeCall has the owning event
 * find the method for the stored mode, then picks the call class for the same mode: the event's
 * own kind, a call without arguments, or one that carries a fixed value from the stored arguments.
 * An object argument takes a longer way, because its parameter type is known only by name and the
 * call class must be put together by reflection.
 */
#include "ScriptApi/Events/StoredCall.h"

#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Events/ActionEventCall.h"
#include "ScriptApi/Events/FixedArgumentCall.h"
#include "ScriptApi/Events/ScriptEventBase.h"

MANAGED_REGISTER(ZelvoEngine::StoredCall, ZelvoEngine::kEngineImage, "ZelvoEngine", "StoredCall")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(target).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(methodName).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(mode).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(arguments).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(callState).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(get_target);
    MANAGED_METHOD(get_methodName);
    MANAGED_METHOD(get_mode);
    MANAGED_METHOD(get_arguments);
    MANAGED_METHOD(get_callState);
    MANAGED_METHOD(IsUsable);
    MANAGED_METHOD(CreateRuntimeCall);
    MANAGED_METHOD(CreateObjectArgumentCall);
}

namespace ZelvoEngine {

namespace {
// Keeps the order of the items, null ones included, since reflection matches types and values to
// parameters by position.
managed::Ref<managed::Array<managed::Ref<managed::Object>>> ObjectArray(std::initializer_list<managed::Object*> items)
{
    auto array = managed::Array<managed::Ref<managed::Object>>::New(static_cast<int32_t>(items.size()));
    int32_t i = 0;
    for (managed::Object* item : items)
        array->Data()[i++] = managed::Ref<managed::Object>(item);
    return array;
}
}  // namespace

void StoredCall::Construct()
{
    // Method lookup and call creation both read through this object without a null check, so it
    // has to exist from the start.
    arguments = managed::New<StoredCallArguments>();
    // Replaces the member's initial value, which is Disabled.
    callState = StoredCallState::Enabled;
}

bool StoredCall::IsUsable() const
{
    // The tests run from left to right, so the length is read only when there is a name.
    return static_cast<bool>(target) && !methodName.IsNull() && methodName->get_Length() != 0;
}

managed::Ref<EventCall> StoredCall::CreateRuntimeCall(managed::Ref<ScriptEventBase> owner)
{
    // Disabled is the only state refused; any other value goes on to the method search.
    if (callState == StoredCallState::Disabled || owner.IsNull())
        return {};
    // The target must be set before this point, as IsUsable tests: the method search throws on a
    // null target and does not return null for it.
    managed::Ref<managed::MethodInfo> method = owner->FindMethod(managed::Ref<StoredCall>(this));
    if (method.IsNull())
        return {};
    managed::Ref<managed::Object> object(target.Get());
    // The method was looked up with the parameter type of this mode, so each case has to build a
    // call that passes that same type.
    switch (mode)
    {
    case StoredCallMode::EventArguments: return owner->CreateCall(object, method);
    case StoredCallMode::NoArguments: return managed::New<ActionEventCall<>>(object, method);
    case StoredCallMode::ObjectArgument: return CreateObjectArgumentCall(target, method, arguments);
    case StoredCallMode::IntArgument: return FixedArgumentCall<int32_t>::Create(target, method, arguments->get_intValue());
    case StoredCallMode::FloatArgument: return FixedArgumentCall<float>::Create(target, method, arguments->get_floatValue());
    case StoredCallMode::StringArgument:
        // Strings share the call class of reference types, so the string class is handed over
        // separately to tell the parameter type.
        return FixedArgumentCall<managed::Ref<managed::Object>>::ForType(managed::String::StaticClass(), target, method,
                                                                        managed::Ref<managed::Object>(arguments->get_stringValue().Get()));
    case StoredCallMode::BoolArgument: return FixedArgumentCall<bool>::Create(target, method, arguments->get_boolValue());
    }
    return {};
}

managed::Ref<EventCall> StoredCall::CreateObjectArgumentCall(managed::Ref<ZelvoEngine::Object> target, managed::Ref<managed::MethodInfo> method,
                                                             managed::Ref<StoredCallArguments> arguments)
{
    // FindMethod resolved the same name in the same way, so this is the type the method was
    // searched with.
    managed::Class* type = arguments->ResolveObjectType();
    // Closes the generic definition over the resolved class, which C++ cannot do with a template
    // argument at compile time.
    managed::Object* instance = managed::MakeGenericType(FixedArgumentCallDefinition()->GetSystemType(), ObjectArray({type->GetSystemType()}));
    // The constructor is chosen by its signature: engine object, method, then a value of the
    // resolved type.
    managed::Ref<managed::ConstructorInfo> constructor = managed::GetConstructor(
        instance, ObjectArray({ZelvoEngine::Object::StaticClass()->GetSystemType(), managed::MethodInfo::StaticClass()->GetSystemType(),
                               type->GetSystemType()}));
    managed::Ref<ZelvoEngine::Object> value = arguments->get_objectValue();
    // An object that does not fit the parameter is passed as null, also one that is gone (it
    // would make the constructor refuse, and so break the event at every invocation).
    if (!value.IsNull() && !value->IsInstanceOf(type))
        value = nullptr;
    // The values stand in the order of the constructor's parameter types above.
    return managed::As<EventCall>(constructor->Invoke(ObjectArray({target.Get(), method.Get(), value.Get()})));
}

}  // namespace ZelvoEngine
