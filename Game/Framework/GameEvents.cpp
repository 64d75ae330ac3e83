/*
 * Registers the event value types and their fields with the managed runtime, and supplies the
 * class list that covers them. Each type appears twice here, once in a registration block and once
 * in the list at the end, and the two must be kept in step when an event is added or removed. The
 * only other logic packs a state change into a single integer.
 */
#include "Game/Framework/GameEvents.h"

#include "Game/Framework/GameScripts.h"

// Opens a registration whose body is the braces that follow. The #Type operator turns the struct's
// identifier into the registered name, so renaming a struct also changes the name it is registered
// under.
#define GAME_EVENT(Type) MANAGED_REGISTER(Game::Type, Game::kGameImage, "", #Type)

GAME_EVENT(PartAlerted) { MANAGED_FIELD(actor); }
GAME_EVENT(ToolbarPartSelected) { MANAGED_FIELD(partKind); }
GAME_EVENT(PartDragged)
{
    MANAGED_FIELD(partKind);
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
}
GAME_EVENT(PartControlEvent)
{
    MANAGED_FIELD(partKind);
    MANAGED_FIELD(value);
}
GAME_EVENT(GameStateChange)
{
    MANAGED_FIELD(newState);
    MANAGED_FIELD(previousState);
    // The one method registered among the events; the other blocks list fields or nothing.
    MANAGED_METHOD(Packed);
}
GAME_EVENT(SceneKindEvent) { MANAGED_FIELD(kind); }
GAME_EVENT(SceneKindChange)
{
    MANAGED_FIELD(from);
    MANAGED_FIELD(to);
}
// The empty body is still needed: it registers a type that has no fields, where the event's
// arrival is the whole message.
GAME_EVENT(LevelObjectTriggered) {}
GAME_EVENT(PartStockChanged)
{
    MANAGED_FIELD(partKind);
    MANAGED_FIELD(remaining);
}
GAME_EVENT(PartPlaced)
{
    MANAGED_FIELD(partKind);
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
}
GAME_EVENT(PartRemoved)
{
    MANAGED_FIELD(partKind);
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
}
GAME_EVENT(SwitchDeactivated) { MANAGED_FIELD(channel); }
GAME_EVENT(SwitchActivated) { MANAGED_FIELD(channel); }
GAME_EVENT(TutorialHint)
{
    MANAGED_FIELD(hintId);
    MANAGED_FIELD(show);
}
GAME_EVENT(WorldPoint)
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
}
GAME_EVENT(UiEvent) { MANAGED_FIELD(code); }
GAME_EVENT(FeedDragStarted) { MANAGED_FIELD(value); }
GAME_EVENT(PauseChanged) { MANAGED_FIELD(paused); }
GAME_EVENT(ExceptionLogged)
{
    MANAGED_FIELD(message);
    MANAGED_FIELD(stackTrace);
}
GAME_EVENT(LanguageChanged) { MANAGED_FIELD(language); }
GAME_EVENT(CollectiblePicked) { MANAGED_FIELD(item); }
GAME_EVENT(PowerUpAStockChanged) { MANAGED_FIELD(stock); }
GAME_EVENT(PowerUpBStockChanged) { MANAGED_FIELD(stock); }
GAME_EVENT(PowerUpCStockChanged) { MANAGED_FIELD(stock); }
GAME_EVENT(PowerUpDStockChanged) { MANAGED_FIELD(stock); }
GAME_EVENT(SolutionTokenStockChanged) { MANAGED_FIELD(stock); }
GAME_EVENT(PartsActivatedByPlayer) {}
GAME_EVENT(StuckEvent)
{
    MANAGED_FIELD(code);
    MANAGED_FIELD(stuck);
}
GAME_EVENT(TouchNotification) {}
GAME_EVENT(BoxAnnouncement) { MANAGED_FIELD(box); }
GAME_EVENT(ButtonAnimatorNotice)
{
    MANAGED_FIELD(id);
    MANAGED_FIELD(on);
}
GAME_EVENT(CounterValueChanged)
{
    MANAGED_FIELD(id);
    MANAGED_FIELD(count);
}

namespace Game
{
// Both states can be recovered from the result by splitting it into halves. With newState 4 and
// previousState 3 it is 3 * 2^32 + 4 = 12884901892.
int64_t GameStateChange::Packed() const
{
    // Each state passes through uint32_t so that a negative value is not sign-extended. With
    // newState -1 and previousState 2 the result is 0x00000002FFFFFFFF; widening -1 directly would
    // set all the high bits and wipe out the 2. The shift is done on a 64-bit value because
    // shifting a 32-bit one by 32 is undefined.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(previousState)) << 32) |
                                static_cast<uint32_t>(newState));
}

const std::vector<managed::Class*>& GameEventClasses()
{
    // A function-local static is built on the first call, not during static initialization, so the
    // ClassOf calls wait until someone asks for the list. Later calls reuse the same vector. The
    // header's aliases, such as PartPickedUp for PartRemoved, need no entries because they name
    // the same types.
    static const std::vector<managed::Class*> s_Classes = {
        managed::ClassOf<PartAlerted>(),
        managed::ClassOf<ToolbarPartSelected>(),
        managed::ClassOf<PartDragged>(),
        managed::ClassOf<PartControlEvent>(),
        managed::ClassOf<GameStateChange>(),
        managed::ClassOf<SceneKindEvent>(),
        managed::ClassOf<SceneKindChange>(),
        managed::ClassOf<LevelObjectTriggered>(),
        managed::ClassOf<PartStockChanged>(),
        managed::ClassOf<PartPlaced>(),
        managed::ClassOf<PartRemoved>(),
        managed::ClassOf<SwitchDeactivated>(),
        managed::ClassOf<SwitchActivated>(),
        managed::ClassOf<TutorialHint>(),
        managed::ClassOf<WorldPoint>(),
        managed::ClassOf<UiEvent>(),
        managed::ClassOf<PauseChanged>(),
        managed::ClassOf<ExceptionLogged>(),
        managed::ClassOf<LanguageChanged>(),
        managed::ClassOf<CollectiblePicked>(),
        managed::ClassOf<PowerUpAStockChanged>(),
        managed::ClassOf<PowerUpBStockChanged>(),
        managed::ClassOf<PowerUpCStockChanged>(),
        managed::ClassOf<PowerUpDStockChanged>(),
        managed::ClassOf<SolutionTokenStockChanged>(),
        managed::ClassOf<PartsActivatedByPlayer>(),
        managed::ClassOf<StuckEvent>(),
        managed::ClassOf<TouchNotification>(),
        managed::ClassOf<BoxAnnouncement>(),
        managed::ClassOf<ButtonAnimatorNotice>(),
        managed::ClassOf<CounterValueChanged>(),
        managed::ClassOf<FeedDragStarted>(),
    };
    // The reference stays valid after the call because the vector has static storage duration.
    return s_Classes;
}
}  // namespace Game
