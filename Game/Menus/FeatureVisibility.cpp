/*
 * Answers the numbered conditions with one delegate per slot and passes changes on to the slot's
 * listeners. BuildConditions fills the delegate table from two sources: plain functions shared by
 * all builds, and methods bound to a new FeatureConditionContext that captures the level key, the
 * flags and recorder support. The context refers back to its owner, so the director's state is
 * read live at each call, while the captured values stand until the next build. Awake must run
 * first, because it sets the slot count and creates the arrays that AddListener, Evaluate and
 * Update index.
 */
#include "Game/Menus/FeatureVisibility.h"

#include <string>

#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/Util.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/FeatureSlot.h"
#include "Platform/Managed/Exception.h"
#include "Platform/VideoRecorder/VideoRecorder.h"

MANAGED_REGISTER(Game::FeatureConditionContext, Game::kGameImage, "", "FeatureConditionContext")
{
    MANAGED_FIELD(LevelKey);
    MANAGED_FIELD(StoredFlag);
    MANAGED_FIELD(RecorderSupported);
    MANAGED_FIELD(AlwaysOn);
    MANAGED_FIELD(Owner);
}

MANAGED_REGISTER(Game::FeatureVisibility, Game::kGameImage, "", "FeatureVisibility")
{
    MANAGED_FIELD(Director);
    MANAGED_FIELD(SlotCount);
    MANAGED_FIELD(Values);
    MANAGED_FIELD(Conditions);
    MANAGED_FIELD(Listeners);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(BuildConditions);
    MANAGED_METHOD(ResetListeners);
    MANAGED_METHOD(OnLevelWasLoaded);
    MANAGED_METHOD(AddListener);
    MANAGED_METHOD(RemoveListener);
    MANAGED_METHOD(Evaluate);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using managed::String;
using Condition = Ref<FeatureCondition>;

namespace
{
bool Never() { return false; }
bool Always() { return true; }
bool ConfigFlagA() { return GameConfig::get_FlagA(); }
bool ConfigFlagB() { return GameConfig::get_FlagB(); }
bool ConfigStringA() { return GameConfig::IsStringAEqualToLiteral(); }
bool NotReturnNull() { return !Util::ReturnNull(); }

// Automatic building (states 12 and 19) and collected parts being added (14) are not play.
bool InPlayState(int32_t state) { return state != 12 && state != 19 && state != 14; }
// State 14 is in neither group: it is not play and not automatic building, so slot 19 is false
// there while slot 18 is true.
bool AutoBuildState(int32_t state) { return state == 12 || state == 19; }

// The conditions without captured state, made once for the program's life; null where the slot
// reads the context.
Ref<managed::Array<Condition>> StatelessConditions()
{
    static Ref<managed::Array<Condition>> made;
    if (made)
        return made;
    // 16 slots are filled here and the other 17 by the bound table in BuildConditions, 33 in all.
    // A slot in neither would leave a null delegate for Update and Evaluate to invoke.
    made = managed::Array<Condition>::New(kFeatureSlotCount);
    const Condition never = FeatureCondition::FromFunction(&Never), always = FeatureCondition::FromFunction(&Always);
    for (int32_t slot : {0, 6, 13, 14, 20})
        made->Data()[slot] = never;
    for (int32_t slot : {3, 7, 8, 9, 10, 11, 12})
        made->Data()[slot] = always;
    made->Data()[29] = FeatureCondition::FromFunction(&ConfigFlagA);
    made->Data()[30] = FeatureCondition::FromFunction(&ConfigFlagB);
    made->Data()[31] = FeatureCondition::FromFunction(&ConfigStringA);
    // Evaluated at each poll, whereas slot 28 uses the same expression as captured at the last
    // build.
    made->Data()[32] = FeatureCondition::FromFunction(&NotReturnNull);
    return made;
}
}  // namespace

int32_t FeatureConditionContext::State()
{
    Ref<GameplayDirector> director = Owner ? Owner->Director : nullptr;
    // InPlayState(-1) would be true and AutoBuildState(-1) is false, so a condition that uses
    // InPlayState or negates AutoBuildState has to rule out a negative state first.
    return ZelvoEngine::Object::op_Implicit(director.Get()) ? director->get_GameState() : -1;
}

// The part set is the design being built: complete when it may run (its cached validity), and its
// remaining count is the parts the player placed beyond the level's fixed ones.
Ref<Contraption> FeatureConditionContext::PartSet()
{
    // Past this test the owner and its director are known to be there, so they are used without
    // further checks.
    if (State() < 0)
        return nullptr;
    Ref<Contraption> design = Owner->Director->get_DesignContraption();
    return ZelvoEngine::Object::op_Implicit(design.Get()) ? design : nullptr;
}

bool FeatureConditionContext::PartSetComplete()
{
    Ref<Contraption> design = PartSet();
    // A non-null design already means that the state was not negative, so InPlayState gets a real
    // state.
    return design && design->IsValid() && InPlayState(State());
}

bool FeatureConditionContext::PartSetHasRemaining()
{
    Ref<Contraption> design = PartSet();
    return design && design->parts && design->GetPlayerPartCount() > 0;
}

bool FeatureConditionContext::PartSetHasRemainingInPlay() { return PartSetHasRemaining() && InPlayState(State()); }

bool FeatureConditionContext::ObjectRefInPlay()
{
    if (State() < 0 || !ZelvoEngine::Object::op_Implicit(Owner->Director->objectRefA.Get()))
        return false;
    return InPlayState(State());
}

// The running contraption has engines at work and more than one powered kind and button.
bool FeatureConditionContext::SeveralActiveParts()
{
    if (State() < 0)
        return false;
    Ref<Contraption> running = Owner->Director->get_Contraption();
    return ZelvoEngine::Object::op_Implicit(running.Get()) && running->HasLiveCountedParts() && running->CountPoweredKinds() > 1;
}

bool FeatureConditionContext::RunPaused() { return State() == 9; }
bool FeatureConditionContext::AutoBuilding() { return AutoBuildState(State()); }
bool FeatureConditionContext::NotAutoBuilding()
{
    const int32_t state = State();
    return state >= 0 && !AutoBuildState(state);
}
bool FeatureConditionContext::InPlay()
{
    const int32_t state = State();
    return state >= 0 && InPlayState(state);
}

bool FeatureConditionContext::LevelFlagInPlay()
{
    // The store is read at each call and only the key is captured, so a flag saved during the
    // level counts at the next poll. State 14 passes here, as only automatic building is ruled
    // out.
    if (State() < 0 || !ProgressStore::GetBool(LevelKey, false, ProgressStore::LocalStore, nullptr))
        return false;
    return !AutoBuildState(State());
}

bool FeatureConditionContext::ModeFlag() { return State() >= 0 && Owner->Director->sandboxMode; }
bool FeatureConditionContext::ModeFlagInPlay() { return ModeFlag() && InPlayState(State()); }

bool FeatureConditionContext::ReplayAvailable()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    return RecorderSupported && context && context->get_HasRecording();
}

bool FeatureConditionContext::Recording()
{
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    // A paused recording counts as not recording.
    return RecorderSupported && recorder.IsRecording() && !recorder.IsPaused();
}

void FeatureVisibility::Awake()
{
    SetPersistentInstance();
    // Must be set before the arrays are made, as it is their length. Until then it is 0 and
    // CheckSlot refuses every slot.
    SlotCount = kFeatureSlotCount;
    Values = managed::Array<bool>::New(SlotCount);
    BuildConditions();
    ResetListeners();
}

void FeatureVisibility::BuildConditions()
{
    Ref<FeatureConditionContext> context = managed::New<FeatureConditionContext>();
    Ref<LevelContext> level = LevelContext::get_Instance();
    Ref<String> levelName = level ? level->GetLevelNameOrLoaded() : String::Empty();
    // A level named L1 gives the key L1_feature_seen; without a name the key is the suffix alone.
    context->LevelKey = String::FromUtf8((levelName ? levelName->ToUtf8() : std::string()) + FeatureConditionContext::kLevelKeySuffix);
    // Made at start-up, before the progress store opens in its Start: the flag is read at the next
    // build (each listener added, each level loaded).
    context->StoredFlag = ProgressStore::Store &&
                          ProgressStore::GetBool(String::FromUtf8(kStoredFlagKey), false, ProgressStore::LocalStore, nullptr);
    context->RecorderSupported = videorecorder::GetVideoRecorder().IsSupported();
    context->AlwaysOn = !Util::ReturnNull();
    context->Owner = Ref<FeatureVisibility>(this);

    using C = FeatureConditionContext;
    // A condition that reads the context belongs in this table; one without state belongs in
    // StatelessConditions.
    const std::pair<int32_t, bool (C::*)()> bound[] = {
        {1, &C::PartSetComplete},   {2, &C::SeveralActiveParts},         {4, &C::RunPaused},
        {5, &C::PartSetHasRemaining}, {15, &C::ObjectRefInPlay},         {16, &C::AutoBuilding},
        {17, &C::PartSetHasRemainingInPlay}, {18, &C::NotAutoBuilding}, {19, &C::InPlay},
        {21, &C::StoredFlagSet},    {22, &C::LevelFlagInPlay},           {23, &C::ModeFlag},
        {24, &C::ModeFlagInPlay},   {25, &C::Supported},                 {26, &C::ReplayAvailable},
        {27, &C::Recording},        {28, &C::IsAlwaysOn},
    };
    Conditions = managed::Array<Condition>::New(SlotCount);
    Ref<managed::Array<Condition>> stateless = StatelessConditions();
    // Copied into the new array, because the stateless array is shared between builds and must not
    // receive delegates bound to one context.
    for (int32_t slot = 0; slot < SlotCount; ++slot)
        Conditions->Data()[slot] = stateless->Data()[slot];
    for (const auto& [slot, method] : bound)
        Conditions->Data()[slot] = FeatureCondition::FromMethod(context, method);
}

// Drops the registrations by starting a new array; the last values are left as they are.
void FeatureVisibility::ResetListeners() { Listeners = managed::Array<Ref<FeatureListener>>::New(SlotCount); }

void FeatureVisibility::RefreshDirector()
{
    // The scene is searched only when the held director no longer tests true, so repeated calls
    // from AddListener stay cheap.
    if (!ZelvoEngine::Object::op_Implicit(Director.Get()))
        Director = ZelvoEngine::Object::FindObjectOfType<GameplayDirector>();
}

void FeatureVisibility::OnLevelWasLoaded(int32_t)
{
    // A level change makes the captured level key out of date. Listeners and last values are kept,
    // so Update reports just the slots whose answer now differs.
    RefreshDirector();
    BuildConditions();
}

void FeatureVisibility::CheckSlot(int32_t slot) const
{
    // Slot 33 gives "Feature slot 33 is outside 0 to 32."
    if (slot < 0 || slot >= SlotCount)
        managed::Throw<managed::ArgumentOutOfRangeException>("Feature slot " + std::to_string(slot) + " is outside 0 to " +
                                                             std::to_string(SlotCount - 1) + ".");
}

void FeatureVisibility::AddListener(Ref<FeatureListener> listener, int32_t slot)
{
    CheckSlot(slot);
    RefreshDirector();
    // Rebuilt so that the stored flag and the level key are fresh before the condition is asked.
    BuildConditions();
    Listeners->Data()[slot] = FeatureListener::Combine(Listeners->Data()[slot], listener);
    // Storing the value here keeps Update from reporting the same value again in the next frame.
    Values->Data()[slot] = Conditions->Data()[slot]->Invoke();
    if (listener)
        listener->Invoke(Values->Data()[slot]);
}

void FeatureVisibility::RemoveListener(Ref<FeatureListener> listener, int32_t slot)
{
    CheckSlot(slot);
    // The slot's last value stays behind; AddListener overwrites it when a listener comes back.
    Listeners->Data()[slot] = FeatureListener::Remove(Listeners->Data()[slot], listener);
}

bool FeatureVisibility::Evaluate(int32_t slot)
{
    CheckSlot(slot);
    // Asks the condition now and leaves the stored value alone, so Update still reports the change
    // to the listeners.
    return Conditions->Data()[slot]->Invoke();
}

void FeatureVisibility::Update()
{
    for (int32_t slot = 1; slot < SlotCount; ++slot)
    {
        // Held while it runs: a listener may remove itself.
        Ref<FeatureListener> listeners = Listeners->Data()[slot];
        // Skipped before the condition runs, so a slot nobody listens to costs almost nothing per
        // frame.
        if (!listeners)
            continue;
        const bool value = Conditions->Data()[slot]->Invoke();
        if (value == Values->Data()[slot])
            continue;
        // Stored first, so the new value already stands while the listeners run.
        Values->Data()[slot] = value;
        listeners->Invoke(value);
    }
}
}  // namespace Game
