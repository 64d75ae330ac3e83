/*
 * Maps a runtime class to a function that unboxes an event and sends it through the hub of its
 * type. A table built from one list of event types pairs each class with its own SendBoxed
 * instantiation, and FindSender searches it. The caller then passes the boxed event to the sender
 * it got back.
 */
#include "Game/Framework/TypedEventDispatch.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Platform/Managed/Boxing.h"

namespace Game
{
namespace
{
template <class T>
void SendBoxed(managed::Object* boxedEvent)
{
    TypedEventHub<T>::Send(managed::Unbox<T>(boxedEvent));
}

struct Entry
{
    const managed::Class* klass;
    TypedEventDispatch::Sender send;
};

template <class... T>
std::vector<Entry> EntriesOf()
{
    // The pack expands to one entry per type, in list order: EntriesOf<PauseChanged, UiEvent>
    // would give two entries, PauseChanged first.
    return {Entry{managed::ClassOf<T>(), &SendBoxed<T>}...};
}

const std::vector<Entry>& Entries()
{
    // Built on the first call and kept from then on. An event type left out of this list gets no
    // sender, even if its TypedEventHub is in use.
    static const std::vector<Entry> s_Entries =
        EntriesOf<PartAlerted, ToolbarPartSelected, PartDragged, PartControlEvent, GameStateChange, SceneKindEvent,
                  SceneKindChange, LevelObjectTriggered, PartStockChanged, PartPlaced, PartRemoved, SwitchDeactivated,
                  SwitchActivated, TutorialHint, UiEvent, PauseChanged, ExceptionLogged, LanguageChanged,
                  CollectiblePicked, PowerUpAStockChanged, PowerUpBStockChanged, PowerUpCStockChanged,
                  PowerUpDStockChanged, SolutionTokenStockChanged, PartsActivatedByPlayer, StuckEvent,
                  TouchNotification, BoxAnnouncement, ButtonAnimatorNotice>();
    return s_Entries;
}
}  // namespace

TypedEventDispatch::Sender TypedEventDispatch::FindSender(const managed::Class* eventClass)
{
    // Matches by class pointer, so an event class is found only by its exact class, not through a
    // base.
    for (const Entry& entry : Entries())
        if (entry.klass == eventClass)
            return entry.send;
    return nullptr;
}
}  // namespace Game
