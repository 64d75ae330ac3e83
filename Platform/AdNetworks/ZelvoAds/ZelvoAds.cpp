/*
 * Runs one ad at a time from a process-wide state; the Sdk object has no data of its own, so a
 * reference to it stays valid across Reset. Start queues a fetch, whose answer decides whether
 * CanShowAds can be true. Show marks the ad as playing at once and reports OnWillShow after the
 * latency, while Hide and FinishAd end it through finish, which calls the delegate directly.
 */
#include "Platform/AdNetworks/ZelvoAds/ZelvoAds.h"

#include <functional>

#include "Platform/AdNetworks/Delivery.h"

namespace zelvoads
{
namespace
{
struct State
{
    control::Record record;
    Delegate* delegate = nullptr;
    double latency = 0.0;
    bool filled = false;
    bool refuseShows = false;
    bool fetched = false;
    bool playing = false;
    // Answers queued before a Reset are dropped.
    int generation = 0;
};

State& state()
{
    static State* instance = new State();
    return *instance;
}

void later(std::function<void()> task)
{
    const int generation = state().generation;
    adnetworks::DeliverAfter(state().latency, [generation, task]() {
        if (state().generation == generation)
            task();
    });
}

// The network fetches what the fill allows and reports it.
void fetch()
{
    later([]() {
        // Takes the fill as it stands when the answer arrives, and records it even without a
        // delegate, so CanShowAds does not depend on anyone listening.
        state().fetched = state().filled;
        if (state().delegate == nullptr)
            return;
        if (state().filled)
            state().delegate->OnFetchCompleted();
        else
            state().delegate->OnFetchFailed();
    });
}

void finish(bool seenToEnd, bool skipped)
{
    if (!state().playing)
        return;
    // Cleared before the callbacks, so a nested Hide from one of them returns at once instead of
    // ending the ad twice.
    state().playing = false;
    Delegate* delegate = state().delegate;
    if (delegate == nullptr)
        return;
    // FinishAd gives OnVideoCompleted, OnWillHide, OnDidHide in that order; Hide gives only the
    // last two.
    if (seenToEnd)
        delegate->OnVideoCompleted(skipped);
    delegate->OnWillHide();
    // The ad shown is used up: another one is there only while the fill lasts.
    state().fetched = state().filled;
    // Read again because the callbacks above may have cleared or replaced the delegate. CanShowAds
    // already reflects the current fill here.
    if (state().delegate != nullptr)
        state().delegate->OnDidHide();
}
}  // namespace

Sdk& Sdk::SharedInstance()
{
    static Sdk* instance = new Sdk();
    return *instance;
}

void Sdk::SetDelegate(Delegate* delegate) { state().delegate = delegate; }

void Sdk::Start(const std::string& gameId)
{
    control::Record& record = state().record;
    // Later starts are counted but neither change the game id nor fetch again.
    if (record.startCount++ > 0)
        return;
    record.gameId = gameId;
    fetch();
}

bool Sdk::CanShowAds() const { return state().fetched && !state().playing; }

void Sdk::SetZone(const std::string& zone) { state().record.zone = zone; }

void Sdk::SetViewController(uikit::ViewController* controller) { state().record.viewController = controller; }

bool Sdk::Show()
{
    // A refusal by the network leaves CanShowAds true, so callers must check Show's own result.
    if (!CanShowAds() || state().refuseShows)
        return false;
    ++state().record.showCount;
    state().playing = true;
    later([]() {
        if (state().playing && state().delegate != nullptr)
            state().delegate->OnWillShow();
    });
    return true;
}

// The skipped argument has no effect here, since it is passed on only for an ad seen to its end.
void Sdk::Hide() { finish(false, true); }

namespace control
{
void Reset()
{
    // Carried past the fresh State, whose generation is 0, so answers queued earlier cannot match.
    const int generation = state().generation + 1;
    state() = State();
    state().generation = generation;
}

const Record& GetRecord() { return state().record; }
void SetLatency(double seconds) { state().latency = seconds; }

void SetFill(bool filled)
{
    // Before Start the value is only stored, and the first fetch picks it up.
    state().filled = filled;
    // While an ad plays the change counts from its end.
    if (state().record.startCount > 0 && !state().playing)
        fetch();
}

void SetRefuseShows(bool refuse) { state().refuseShows = refuse; }
bool IsPlaying() { return state().playing; }
void FinishAd(bool skipped) { finish(true, skipped); }
}  // namespace control
}  // namespace zelvoads
