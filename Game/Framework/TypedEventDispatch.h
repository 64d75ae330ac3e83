#pragma once
// TypedEventDispatch: sends an event value whose type is known only at run time (a boxed value of
// one of the game's event types) through that type's TypedEventHub.
namespace managed
{
class Class;
class Object;
}  // namespace managed

namespace Game
{
class TypedEventDispatch
{
public:
    // Unboxes the value and sends it through the hub of its type.
    using Sender = void (*)(managed::Object* boxedEvent);

    // The sender for the event type; null for a class that is not one of the game's event types.
    static Sender FindSender(const managed::Class* eventClass);
};
}  // namespace Game
