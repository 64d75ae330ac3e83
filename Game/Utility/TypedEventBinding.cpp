/*
 * Builds an event object from a type name and entered values, then hands it to the sender found
 * for its class. The parameter list is merged with the shape of the resolved type on each request,
 * so it follows a change of type. Sending always prepares first, and preparation leaves the sender
 * and the event in members that the call then reads. Value types are filled field by field, other
 * types through their first constructor.
 */
#include "Game/Utility/TypedEventBinding.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Class.h"
#include "Platform/Managed/Field.h"
#include "Platform/Managed/Method.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Platform/Managed/StandardExceptions.h"

MANAGED_REGISTER(Game::TypedEventBinding, Game::kGameImage, "", "TypedEventBinding")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(eventType);
    MANAGED_FIELD(parameters);
    MANAGED_NATIVE_FIELD(dispatchMethod);
    MANAGED_FIELD(eventArguments).Private().NotSerialized();
    MANAGED_METHOD(IsValid);
    MANAGED_METHOD(get_TypeName);
    MANAGED_METHOD(set_TypeName);
    MANAGED_METHOD(GetParameters);
    MANAGED_METHOD(GetArgumentValues);
    MANAGED_METHOD(Prepare);
    MANAGED_METHOD(Send);
}

namespace Game
{
namespace
{
using managed::Class;
using managed::Ref;

// ConstructorShape and NewEvent pair values with fields by index, so both must take the fields
// from this one list in the same order.
std::vector<const managed::Field*> InstanceFields(const Class* klass)
{
    std::vector<const managed::Field*> fields;
    for (const managed::Field* field : klass->GetFields())
        if (!field->IsStatic())
            fields.push_back(field);
    return fields;
}

// The parameters of the type's first public constructor: for an event value type, its fields.
std::vector<ParamValue::Shape> ConstructorShape(managed::Object* type)
{
    std::vector<ParamValue::Shape> shape;
    Class* klass = Class::FromSystemType(type);
    if (klass->IsValueType())
    {
        for (const managed::Field* field : InstanceFields(klass))
            shape.push_back({field->type->klass, field->name});
        return shape;
    }
    Ref<managed::Array<Ref<managed::ConstructorInfo>>> constructors = managed::GetConstructors(type);
    // A type with no constructor gets an empty shape here; NewEvent is where it raises an
    // exception.
    if (constructors->GetLength() > 0)
        for (Class* parameter : constructors->Data()[0]->GetParameterClasses())
            shape.push_back({parameter, nullptr});
    return shape;
}

Ref<managed::Object> NewEvent(managed::Object* type, const Ref<managed::Array<Ref<managed::Object>>>& values)
{
    Class* klass = Class::FromSystemType(type);
    if (!klass->IsValueType())
    {
        Ref<managed::Array<Ref<managed::ConstructorInfo>>> constructors = managed::GetConstructors(type);
        if (constructors->GetLength() == 0)
            managed::Throw<managed::MissingMethodException>("Cannot create an instance of '" + klass->GetFullName() + "'.");
        // This must stay the constructor whose parameters ConstructorShape read, index 0, or the
        // values would no longer fit it.
        return constructors->Data()[0]->Invoke(values);
    }
    Ref<managed::Object> boxed = klass->CreateInstance();
    const std::vector<const managed::Field*> fields = InstanceFields(klass);
    // The shorter of the two lists ends the loop: with 2 values and 3 fields, fields 0 and 1 are
    // written and the third stays as CreateInstance left it.
    for (int32_t i = 0; i < values->GetLength() && i < static_cast<int32_t>(fields.size()); ++i)
        managed::New<managed::FieldInfo>(fields[static_cast<std::size_t>(i)])->SetValue(boxed.Get(), values->Data()[i].Get());
    return boxed;
}
}  // namespace

// The type name accessors use eventType without a null test, so it has to exist from the start.
void TypedEventBinding::Construct()
{
    eventType = managed::New<TypeReference>();
    parameters = managed::New<ParamValue::ParamList>();
}

bool TypedEventBinding::IsValid() { return eventType && eventType->Resolve() != nullptr; }

Ref<managed::String> TypedEventBinding::get_TypeName() { return eventType->typeName; }

void TypedEventBinding::set_TypeName(Ref<managed::String> value)
{
    eventType->typeName = std::move(value);
    // Called for its effect on the stored parameters; the returned list is not needed.
    GetParameters();
}

Ref<ParamValue::ParamList> TypedEventBinding::GetParameters()
{
    managed::Object* type = eventType ? eventType->Resolve() : nullptr;
    if (type == nullptr)
        return managed::New<ParamValue::ParamList>();
    return ParamValue::Merge(parameters, ConstructorShape(type));
}

Ref<TypedEventBinding::ObjectArray> TypedEventBinding::GetArgumentValues()
{
    return ParamValue::ArgumentValues(GetParameters());
}

bool TypedEventBinding::Prepare()
{
    managed::Object* type = eventType ? eventType->Resolve() : nullptr;
    if (type == nullptr)
        return false;
    Ref<managed::Object> event = NewEvent(type, GetArgumentValues());
    // The lookup goes by the class of the built event, so the event's constructor has already run
    // when a type turns out to have no sender.
    dispatchMethod = TypedEventDispatch::FindSender(event->GetClass());
    if (dispatchMethod == nullptr)
        managed::Throw<managed::InvalidCastException>("Specified cast is not valid: " + event->GetClass()->GetFullName() +
                                                      " is not an event type.");
    eventArguments = ObjectArray::New(1);
    eventArguments->Data()[0] = event;
    return true;
}

void TypedEventBinding::Send()
{
    // Preparing on each send means that values edited since the last one are used.
    if (!Prepare())
        return;
    dispatchMethod(eventArguments->Data()[0].Get());
}
}  // namespace Game
