#pragma once
// TypedEventBinding: an event named as data: one of the game's event types (TypeReference) with the
// values entered for its constructor's parameters (ParamValue), sent through the typed event hub
// of that type. An event value type's constructor takes its fields in declaration order.
#include "Game/Framework/TypedEventDispatch.h"
#include "Game/Utility/ParamValue.h"
#include "Game/Utility/TypeReference.h"

namespace Game
{
class TypedEventBinding final : public managed::Object
{
    MANAGED_CLASS(TypedEventBinding, managed::Object)
public:
    using ObjectArray = managed::Array<managed::Ref<managed::Object>>;

    void Construct();

    // The event type resolves.
    bool IsValid();
    managed::Ref<managed::String> get_TypeName();
    // Names another type and takes its parameter list.
    void set_TypeName(managed::Ref<managed::String> value);
    // The event constructor's parameters with the values entered; an empty list (not kept) when
    // the type does not resolve.
    managed::Ref<ParamValue::ParamList> GetParameters();
    managed::Ref<ObjectArray> GetArgumentValues();
    // Builds a fresh event value from the entered values and finds the hub to send it through.
    // False when the type does not resolve; InvalidCastException for a type that is not one of the
    // game's event types.
    bool Prepare();
    // Prepares and sends a fresh event; nothing when the type does not resolve.
    void Send();

    managed::Ref<TypeReference> eventType;
    managed::Ref<ParamValue::ParamList> parameters;
    TypedEventDispatch::Sender dispatchMethod = nullptr;
    managed::Ref<ObjectArray> eventArguments;
};
}  // namespace Game
