#pragma once
// The game's event vocabulary: one small value type per event, each sent through its own
// TypedEventHub<T>. A type with fields is built by a constructor that takes them in order.
#include <cstdint>
#include <vector>

#include "Game/Contraption/LevelObjects/NoiseCritter.h"
#include "Game/Levels/CollectibleItem.h"
#include "Game/Levels/PartBox.h"

namespace Game
{
// A level creature's noise level crossed its warning level.
struct PartAlerted
{
    MANAGED_VALUE_TYPE(PartAlerted)
    managed::Ref<NoiseCritter> actor;
    PartAlerted() = default;
    explicit PartAlerted(managed::Ref<NoiseCritter> actor) : actor(std::move(actor)) {}
};

// The toolbar entry of a part kind was selected.
struct ToolbarPartSelected
{
    MANAGED_VALUE_TYPE(ToolbarPartSelected)
    int32_t partKind = 0;
    ToolbarPartSelected() = default;
    explicit ToolbarPartSelected(int32_t partKind) : partKind(partKind) {}
};

// A part of a kind is being dragged; its world position.
struct PartDragged
{
    MANAGED_VALUE_TYPE(PartDragged)
    int32_t partKind = 0;
    float x = 0, y = 0, z = 0;
    PartDragged() = default;
    PartDragged(int32_t partKind, float x, float y, float z) : partKind(partKind), x(x), y(y), z(z) {}
};

// A control signal for the parts of one kind in the running contraption.
struct PartControlEvent
{
    MANAGED_VALUE_TYPE(PartControlEvent)
    int32_t partKind = 0;
    int32_t value = 0;
    PartControlEvent() = default;
    PartControlEvent(int32_t partKind, int32_t value) : partKind(partKind), value(value) {}
};

// The director's game state changed.
struct GameStateChange
{
    MANAGED_VALUE_TYPE(GameStateChange)
    int32_t newState = 0;
    int32_t previousState = 0;
    GameStateChange() = default;
    GameStateChange(int32_t newState, int32_t previousState) : newState(newState), previousState(previousState) {}
    // One 64-bit value: the new state in the low 32 bits, the previous state in the high ones.
    int64_t Packed() const;
};

// Sent once in every scene after its objects woke: the level context's scene kind.
struct SceneKindEvent
{
    MANAGED_VALUE_TYPE(SceneKindEvent)
    int32_t kind = 0;
    SceneKindEvent() = default;
    explicit SceneKindEvent(int32_t kind) : kind(kind) {}
};

// A scene change was requested, from one scene kind to another.
struct SceneKindChange
{
    MANAGED_VALUE_TYPE(SceneKindChange)
    int32_t from = 0;
    int32_t to = 0;
    SceneKindChange() = default;
    SceneKindChange(int32_t from, int32_t to) : from(from), to(to) {}
};

// A one-shot level object (the goal among them) was triggered. No fields.
struct LevelObjectTriggered
{
    MANAGED_VALUE_TYPE(LevelObjectTriggered)
};

// The toolbar stock of a part kind after a change.
struct PartStockChanged
{
    MANAGED_VALUE_TYPE(PartStockChanged)
    int32_t partKind = 0;
    int32_t remaining = 0;
    PartStockChanged() = default;
    PartStockChanged(int32_t partKind, int32_t remaining) : partKind(partKind), remaining(remaining) {}
};

// A part was placed on the grid; its kind and world position.
struct PartPlaced
{
    MANAGED_VALUE_TYPE(PartPlaced)
    int32_t partKind = 0;
    float x = 0, y = 0, z = 0;
    PartPlaced() = default;
    PartPlaced(int32_t partKind, float x, float y, float z) : partKind(partKind), x(x), y(y), z(z) {}
};

// A part was taken off the grid; its kind and world position.
struct PartRemoved
{
    MANAGED_VALUE_TYPE(PartRemoved)
    int32_t partKind = 0;
    float x = 0, y = 0, z = 0;
    PartRemoved() = default;
    PartRemoved(int32_t partKind, float x, float y, float z) : partKind(partKind), x(x), y(y), z(z) {}
};

// A level switch turned off.
struct SwitchDeactivated
{
    MANAGED_VALUE_TYPE(SwitchDeactivated)
    int32_t channel = 0;
    SwitchDeactivated() = default;
    explicit SwitchDeactivated(int32_t channel) : channel(channel) {}
};

// A level switch turned on.
struct SwitchActivated
{
    MANAGED_VALUE_TYPE(SwitchActivated)
    int32_t channel = 0;
    SwitchActivated() = default;
    explicit SwitchActivated(int32_t channel) : channel(channel) {}
};

// Which hint to show (true) or hide (false).
struct TutorialHint
{
    MANAGED_VALUE_TYPE(TutorialHint)
    int32_t hintId = 0;
    bool show = false;
    TutorialHint() = default;
    TutorialHint(int32_t hintId, bool show) : hintId(hintId), show(show) {}
};

// A world position; built, never sent.
struct WorldPoint
{
    MANAGED_VALUE_TYPE(WorldPoint)
    float x = 0, y = 0, z = 0;
    WorldPoint() = default;
    WorldPoint(float x, float y, float z) : x(x), y(y), z(z) {}
};

// An interface event code.
struct UiEvent
{
    MANAGED_VALUE_TYPE(UiEvent)
    // The codes the gameplay director handles; the others belong to other listeners of the hub.
    static constexpr int32_t Restart = 1;
    static constexpr int32_t Play = 2;
    static constexpr int32_t ExitLevel = 3;
    static constexpr int32_t NextLevel = 4;
    static constexpr int32_t ToggleOverview = 6;
    static constexpr int32_t ClearDesign = 7;
    static constexpr int32_t Pause = 8;
    static constexpr int32_t ShowBlueprint = 9;
    static constexpr int32_t ReplayLevel = 10;
    static constexpr int32_t ActivateParts = 11;
    static constexpr int32_t ActivateFirstPart = 12;
    static constexpr int32_t CloseOverview = 13;
    static constexpr int32_t Resume = 14;
    static constexpr int32_t StartRun = 15;
    static constexpr int32_t BackToBuilding = 20;
    static constexpr int32_t BuildHere = 21;
    static constexpr int32_t OpenPrompt = 26;
    static constexpr int32_t ClosePrompt = 27;
    static constexpr int32_t PlayCameraSequence = 28;
    static constexpr int32_t ToBuilding = 29;
    static constexpr int32_t BuildThenShowBlueprint = 30;
    static constexpr int32_t ToMenu = 33;
    static constexpr int32_t UsePowerUpA = 34;
    static constexpr int32_t UsePowerUpB = 35;
    static constexpr int32_t UsePowerUpC = 36;
    static constexpr int32_t RevealSolutions = 37;
    static constexpr int32_t NextSolution = 38;
    static constexpr int32_t BuildThenRevealSolutions = 39;
    static constexpr int32_t SwitchToSlot0 = 40;
    static constexpr int32_t SwitchToSlot1 = 41;
    static constexpr int32_t SwitchToSlot2 = 42;
    static constexpr int32_t UsePowerUpD = 44;
    int32_t code = 0;
    UiEvent() = default;
    explicit UiEvent(int32_t code) : code(code) {}
};

// The game clock's new paused flag.
struct PauseChanged
{
    MANAGED_VALUE_TYPE(PauseChanged)
    bool paused = false;
    PauseChanged() = default;
    explicit PauseChanged(bool paused) : paused(paused) {}
};

// A log entry of kind exception: its text and stack trace.
struct ExceptionLogged
{
    MANAGED_VALUE_TYPE(ExceptionLogged)
    managed::Ref<managed::String> message;
    managed::Ref<managed::String> stackTrace;
    ExceptionLogged() = default;
    ExceptionLogged(managed::Ref<managed::String> message, managed::Ref<managed::String> stackTrace)
        : message(std::move(message)), stackTrace(std::move(stackTrace))
    {
    }
};

// The language whose texts were just loaded.
struct LanguageChanged
{
    MANAGED_VALUE_TYPE(LanguageChanged)
    managed::Ref<managed::String> language;
    LanguageChanged() = default;
    explicit LanguageChanged(managed::Ref<managed::String> language) : language(std::move(language)) {}
};

// The collectible that was just picked up.
struct CollectiblePicked
{
    MANAGED_VALUE_TYPE(CollectiblePicked)
    managed::Ref<CollectibleItem> item;
    CollectiblePicked() = default;
    explicit CollectiblePicked(managed::Ref<CollectibleItem> item) : item(std::move(item)) {}
};

// New counts of the power-ups and the solution tokens.
struct PowerUpAStockChanged
{
    MANAGED_VALUE_TYPE(PowerUpAStockChanged)
    int32_t stock = 0;
    PowerUpAStockChanged() = default;
    explicit PowerUpAStockChanged(int32_t stock) : stock(stock) {}
};

struct PowerUpBStockChanged
{
    MANAGED_VALUE_TYPE(PowerUpBStockChanged)
    int32_t stock = 0;
    PowerUpBStockChanged() = default;
    explicit PowerUpBStockChanged(int32_t stock) : stock(stock) {}
};

struct PowerUpCStockChanged
{
    MANAGED_VALUE_TYPE(PowerUpCStockChanged)
    int32_t stock = 0;
    PowerUpCStockChanged() = default;
    explicit PowerUpCStockChanged(int32_t stock) : stock(stock) {}
};

struct PowerUpDStockChanged
{
    MANAGED_VALUE_TYPE(PowerUpDStockChanged)
    int32_t stock = 0;
    PowerUpDStockChanged() = default;
    explicit PowerUpDStockChanged(int32_t stock) : stock(stock) {}
};

struct SolutionTokenStockChanged
{
    MANAGED_VALUE_TYPE(SolutionTokenStockChanged)
    int32_t stock = 0;
    SolutionTokenStockChanged() = default;
    explicit SolutionTokenStockChanged(int32_t stock) : stock(stock) {}
};

// The player switched parts of the running contraption on. No fields.
struct PartsActivatedByPlayer
{
    MANAGED_VALUE_TYPE(PartsActivatedByPlayer)
};

// A pilot part is stuck (or free again): an event code and the flag.
struct StuckEvent
{
    MANAGED_VALUE_TYPE(StuckEvent)
    int32_t code = 0;
    bool stuck = false;
    StuckEvent() = default;
    StuckEvent(int32_t code, bool stuck) : code(code), stuck(stuck) {}
};

// A touch was handled by a part of the contraption. No fields.
struct TouchNotification
{
    MANAGED_VALUE_TYPE(TouchNotification)
};

// A box of parts that announces itself was collected.
struct BoxAnnouncement
{
    MANAGED_VALUE_TYPE(BoxAnnouncement)
    managed::Ref<PartBox> box;
    BoxAnnouncement() = default;
    explicit BoxAnnouncement(managed::Ref<PartBox> box) : box(std::move(box)) {}
};

// An animated button's on or off notice, by the button's id.
struct ButtonAnimatorNotice
{
    MANAGED_VALUE_TYPE(ButtonAnimatorNotice)
    int32_t id = 0;
    bool on = false;
    ButtonAnimatorNotice() = default;
    ButtonAnimatorNotice(int32_t id, bool on) : id(id), on(on) {}
};

// A counter's new value, by the counter's id (the menu's counter labels show it).
// The feeding game's tray started a drag (value 1).
struct FeedDragStarted
{
    MANAGED_VALUE_TYPE(FeedDragStarted)
    int32_t value = 0;
    FeedDragStarted() = default;
    explicit FeedDragStarted(int32_t value) : value(value) {}
};

struct CounterValueChanged
{
    MANAGED_VALUE_TYPE(CounterValueChanged)
    int32_t id = 0;
    int32_t count = 0;
    CounterValueChanged() = default;
    CounterValueChanged(int32_t id, int32_t count) : id(id), count(count) {}
};

// The building screen's names of the part events above: one event type each, so that the
// director's stock announcements and the screen's count changes reach the same listeners.
using PartCountChanged = PartStockChanged;
using PartSelected = ToolbarPartSelected;
using PartPickedUp = PartRemoved;
// The in-level part kind buttons' command: toggle the run contraption's parts of a kind (its button
// category) and variant (button index).
using PartKindCommand = PartControlEvent;

// Every event type, for registration.
const std::vector<managed::Class*>& GameEventClasses();
}  // namespace Game
