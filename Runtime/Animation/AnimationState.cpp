/*
 * Advances one clip instance inside an Animation component through time, events and weight fades.
 * Update turns elapsed global time into clip time, AdvanceWithEvents folds that by the wrap mode
 * and calls FireEvents for the stretch covered, and UpdateFade then moves the weight and may stop
 * the state. m_Time runs on unfolded while m_WrappedTime is the position inside the clip, so code
 * that sets one must set the other. The event sync bits in m_Flags say whether m_EventIndex can be
 * used as it stands or must be searched for again, and event handlers may change all of this in
 * the middle of an update.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameTimeSource.h"

namespace
{
constexpr float kStateInfinity = std::numeric_limits<float>::infinity();
// Weight change per second for fades that should finish in one step: even 0.001 s moves the weight
// by 100.
constexpr float kSnapFadeSpeed = 100000.0f;

int Sign(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }
}  // namespace

AnimationState::AnimationState() : m_ClipLink(this)
{
}

AnimationState::~AnimationState()
{
    ReleaseCurves();
    // Scripts that still hold the state's object see a null reference from now on.
    if (m_WrapperHandle != 0)
    {
        // The handle's target can be null, so the wrapper is patched only if it still exists, and
        // before the handle is freed.
        if (managed::Object* wrapper = ScriptingGCHandleGetTarget(m_WrapperHandle))
            std::memset(reinterpret_cast<char*>(wrapper) + kScriptingWrapperInstanceIDOffset, 0, sizeof(void*));
        ScriptingGCHandleFree(m_WrapperHandle);
        m_WrapperHandle = 0;
    }
}

// Resets the playback values for a clip. With a null clip the range, the name and the clip's state
// list are left untouched.
void AnimationState::Init(const std::string& name, AnimationClip* clip, int wrapMode, bool isClone,
                          double currentTime)
{
    m_Clip = clip;
    m_Flags = isClone ? static_cast<uint16_t>(m_Flags | kIsClone) : static_cast<uint16_t>(m_Flags & ~kIsClone);
    if (clip != nullptr)
    {
        std::pair<float, float> range = clip->GetRange();
        m_ClipStart = range.first;
        m_ClipEnd = range.second;
        clip->GetLegacyStates().PushBack(m_ClipLink);
        m_Name = name;
        if (clip->HasEvents())
            m_Flags |= kHasEvents;
        else
            m_Flags &= static_cast<uint16_t>(~kHasEvents);
    }
    m_BlendMode = kBlendModeBlend;
    m_Weight = 0.0f;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastGlobalTime = currentTime;
    m_Layer = 0;
    m_Speed = m_EffectiveSpeed = 1.0f;
    // Keeps only curve ownership and the two flags settled above; enabled, fading, cleanup and
    // destroy bits are all dropped.
    m_Flags &= kOwnsCurves | kHasEvents | kIsClone;
    SetEventSync(kEventsResync);
    // Comes after the range and speed are set, because it folds the time with the range and
    // derives the stop time from both.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f);
    m_DirtyMask = kDirtyRebuildBindings | kDirtySortStates;
}

// A non-null clip is not stored here, only its range and events are read again. With null the last
// known range stays, and the event code is held off by the null m_Clip.
void AnimationState::OnClipChanged(AnimationClip* clip)
{
    if (clip != nullptr)
    {
        std::pair<float, float> range = clip->GetRange();
        m_ClipStart = range.first;
        m_ClipEnd = range.second;
        if (clip->HasEvents())
            SetFlag(kHasEvents);
        else
            ClearFlag(kHasEvents);
    }
    else
    {
        m_Clip = nullptr;
        ClearFlag(kHasEvents);
    }
    m_DirtyMask |= kDirtyRebuildBindings;
}

float AnimationState::WrapTime(float t) const
{
    const float s = m_ClipStart, e = m_ClipEnd, length = e - s;
    // The range is half open: a time equal to the end goes on to the switch, where looping folds
    // it to the start and once or hold-end keeps it at the end.
    if (t >= s && t < e)
        return t;
    switch (m_WrapMode)
    {
        case kWrapOnce:
        case kWrapHoldEnd:
            return t < s ? s : e;
        case kWrapLoop:
            // Floor also folds times before the start. With range 0 to 2, time 5 gives 5 - 2 * 2 =
            // 1 and time -0.5 gives -0.5 + 2 = 1.5.
            return s + (t - s) - length * std::floor((t - s) / length);
        case kWrapPingPong:
        {
            const float x = t - s;
            // r runs from -length to length over one round trip, so length - |r| rises and then
            // falls. With range 0 to 2, time 3 gives r = 3 - 0 - 2 = 1 and a position of 1 on the
            // way back.
            const float r = x - 2.0f * length * std::floor(x / (2.0f * length)) - length;
            return s + (length - std::fabs(r));
        }
        default:
            return t;
    }
}

void AnimationState::SetEnabled(bool enabled)
{
    // Time spent disabled must not count as elapsed in the next Update. A state that is already
    // enabled keeps its old stamp, so no time is lost.
    if (enabled && !IsEnabled())
        m_LastGlobalTime = GetCurrentGameTime();
    if (enabled)
        SetFlag(kEnabled);
    else
        ClearFlag(kEnabled);
}

void AnimationState::SetTime(float seconds)
{
    m_Time = seconds;
    m_WrappedTime = WrapTime(seconds);
    SetEventSync(kEventsResync);
}

// Derives the time at which play ends from wrap mode and speed sign, so both setters call it.
// Modes that never end get an infinity in the direction of play.
void AnimationState::UpdateStopTime()
{
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_StopTime = m_Speed >= 0.0f ? m_ClipEnd : m_ClipStart;
    else
        m_StopTime = m_Speed >= 0.0f ? kStateInfinity : -kStateInfinity;
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(static_cast<float>(m_Time));
    UpdateStopTime();
}

// Number of the pass through the clip that holds this time; in ping-pong, odd legs run backward.
// The cast truncates toward zero, so negative quotients are shifted first to act like floor: with
// range 0 to 2, time -0.5 gives -0.25, then about -1.25, then leg -1.
int AnimationState::LegOf(double time) const
{
    double quotient = (time - m_ClipStart) / (m_ClipEnd - m_ClipStart);
    if (quotient < 0.0)
        quotient += -0.99999994;
    return static_cast<int>(quotient);
}

void AnimationState::SetSpeed(float speed)
{
    // A paused state stands on an event that has already fired. Resuming steps the index past it
    // in the direction the clip will move, otherwise it would fire twice; setting speed 0 again
    // leaves the pause in place.
    if (GetEventSync() == kEventsPaused)
    {
        if (speed != 0.0f)
        {
            int direction = speed > 0.0f ? 1 : -1;
            if (m_WrapMode == kWrapPingPong && (LegOf(m_Time) & 1) != 0)
                direction = -direction;
            SetEventSync(0);
            m_EventIndex += direction;
        }
    }
    else if (Sign(m_Speed) != Sign(speed))
    {
        // Turning round or stopping makes the stored index point the wrong way, so the next
        // FireEvents searches again. FireEvents also uses this mark to notice that a handler
        // changed the speed.
        SetEventSync(kEventsResync);
    }
    m_Speed = m_EffectiveSpeed = speed;
    UpdateStopTime();
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared: only a state that was running is marked for destruction.
    if (HasFlag(kEnabled) && HasFlag(kAutoCleanup))
        SetFlag(kDestroy);
    ClearFlag(kFading | kEnabled | kStopWhenFaded);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f);
    SetEventSync(kEventsResync);
}

void AnimationState::FadeTo(bool stopWhenFaded, float target, float length)
{
    const float rate = length > 0.001f ? (target - m_Weight) / length : (target - m_Weight) * kSnapFadeSpeed;
    // A repeated request for the same target keeps the faster running fade. Fading 1 to 0 over 1 s
    // has rate -1; asked again at weight 0.5 the new rate would be -0.5, and calling every frame
    // would keep slowing the fade.
    const bool keepRunning = HasFlag(kFading) && std::fabs(m_FadeTarget - target) < 0.0001f &&
                             std::fabs(m_FadeSpeed) > std::fabs(rate);
    if (!keepRunning)
        m_FadeSpeed = rate;
    // StepFade ends a fade only when the weight passes the target, which a rate of 0 would never
    // do. The large positive rate overshoots on the next step, so a stop request still takes
    // effect when the weight is already at the target.
    if (std::fabs(m_FadeSpeed) < 0.0001f)
        m_FadeSpeed = kSnapFadeSpeed;
    m_FadeTarget = target;
    ClearFlag(kFading | kStopWhenFaded | kEndFadeStarted);
    SetFlag(kFading);
    if (stopWhenFaded)
        SetFlag(kStopWhenFaded);
}

// Unlike SetWeight, this drops a running fade.
void AnimationState::SetWeightImmediate(bool stopWhenFaded, float weight)
{
    m_Weight = weight;
    ClearFlag(kFading | kStopWhenFaded | kEndFadeStarted);
    if (stopWhenFaded)
        SetFlag(kStopWhenFaded);
}

// Moves the weight by one step and returns true only if reaching the target also stopped the
// state. With snap set, the target counts as reached whatever the step.
bool AnimationState::StepFade(bool snap, float dt)
{
    m_Weight += m_FadeSpeed * dt;
    const bool arrived =
        snap || (m_FadeSpeed > 0.0f && m_Weight > m_FadeTarget) || (m_FadeSpeed <= 0.0f && m_Weight < m_FadeTarget);
    if (!arrived)
        return false;
    m_Weight = m_FadeTarget;
    const bool stop = HasFlag(kStopWhenFaded);
    ClearFlag(kFading | kEndFadeStarted);
    if (!stop)
        return false;
    // Stop resets the wrapped time, so the position is saved first for BeginEndSample to bring
    // back.
    m_SavedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFade(float dt)
{
    bool stopped = false;
    if (!HasFlag(kEndFadeStarted) && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce))
    {
        // How far play has gone into the closing fade. With stop time 2, fade-out length 0.3 and
        // time 1.8, the fade should have begun at 1.7, so the overshoot is 0.1.
        const double edge = m_Speed >= 0.0f ? m_Time - (static_cast<double>(m_StopTime) - m_FadeOutLength)
                                            : (static_cast<double>(m_StopTime) + m_FadeOutLength) - m_Time;
        const float overshoot = static_cast<float>(edge);
        if (overshoot > 0.0f)
        {
            FadeTo(true, 0.0f, m_FadeOutLength);
            // Must follow FadeTo, which clears this flag. It keeps later updates from starting the
            // closing fade again.
            SetFlag(kEndFadeStarted);
            // With a fade-out length of 0 this snaps to weight 0 and stops at once. That also
            // clears kFading, so the step below is skipped and the result is kept.
            stopped = StepFade(m_FadeOutLength == 0.0f, overshoot);
        }
    }
    if (HasFlag(kFading))
        stopped = StepFade(false, dt);
    return stopped;
}

bool AnimationState::Update(double globalTime, Animation& component)
{
    const float dt = static_cast<float>(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float advance = m_EffectiveSpeed * dt;
    if (advance != 0.0f)
    {
        const float oldWrapped = m_WrappedTime;
        float newWrapped = oldWrapped;
        AdvanceWithEvents(advance, oldWrapped + advance, component, newWrapped);
        // An event handler that set the time wins.
        if (m_WrappedTime == oldWrapped)
            m_WrappedTime = newWrapped;
    }
    // Fades run on unscaled time, so a state with speed 0 still fades.
    return UpdateFade(dt);
}

void AnimationState::AdvanceWithEvents(float advance, float w, Animation& component, float& newWrapped)
{
    const double oldTime = m_Time;
    // Handlers fired below see this advanced time from GetTime, while GetWrappedTime still gives
    // the position before the step.
    m_Time += advance;
    const float s = m_ClipStart, e = m_ClipEnd, length = e - s;
    const double t = m_Time;
    const bool forward = m_EffectiveSpeed >= 0.0f;
    const bool events = HasFlag(kHasEvents) && m_Clip != nullptr;
    switch (m_WrapMode)
    {
        case kWrapDefault:
            newWrapped = w;
            if (events)
                FireEvents(forward, component, false, w, s, s);
            return;
        case kWrapOnce:
        case kWrapHoldEnd:
        {
            const float clamped = t < s ? s : (t > e ? e : static_cast<float>(t));
            newWrapped = clamped;
            if (events)
                FireEvents(forward, component, false, static_cast<float>(t), s, s);
            return;
        }
        case kWrapLoop:
        {
            if (w >= s && w < e)
            {
                newWrapped = w;
                // The last argument is the unfolded time at which the current cycle began, from
                // which FireEvents can rebuild m_Time for an event. With range 0 to 2, t = 5 and w
                // = 1 it is 4, so an event at 0.5 lies at 4.5.
                if (events)
                    FireEvents(forward, component, false, w, s, static_cast<float>(t - (w - s)));
                return;
            }
            const double wrapped = s + (t - s) - length * std::floor((t - s) / length);
            newWrapped = static_cast<float>(wrapped);
            if (!events)
                return;
            const int lastIndex = static_cast<int>(m_Clip->GetEvents().size()) - 1;
            if (w >= e)
            {
                const float offset = static_cast<float>(t - (wrapped - s) - length);
                // Crossing the end takes two passes: up to the end, then from the start to the new
                // position. If a handler changed the play in the first, the second is skipped.
                if (FireEvents(forward, component, false, e, s, offset))
                {
                    // The first pass may have run off the list or found no event ahead, so both
                    // index and sync bits are set anew for the next cycle.
                    m_EventIndex = 0;
                    SetEventSync(0);
                    FireEvents(forward, component, false, newWrapped, s, offset + length);
                }
            }
            else
            {
                const float offset = static_cast<float>(t + (e - wrapped));
                if (FireEvents(forward, component, false, s, s, offset))
                {
                    m_EventIndex = lastIndex;
                    SetEventSync(0);
                    FireEvents(forward, component, false, newWrapped, s, offset - length);
                }
            }
            return;
        }
        case kWrapPingPong:
        {
            newWrapped = WrapTime(static_cast<float>(t));
            if (!events)
                return;
            const float wrapped = newWrapped;
            const int oldLeg = LegOf(oldTime), newLeg = LegOf(t);
            // Direction through the clip, not through time: an odd leg reverses the direction of
            // play.
            const bool legForward = forward != ((newLeg & 1) != 0);
            const std::vector<AnimationEvent>& list = m_Clip->GetEvents();
            const int lastIndex = static_cast<int>(list.size()) - 1;
            if (oldLeg == newLeg)
            {
                FireEvents(legForward, component, false, wrapped, s, static_cast<float>(t - (wrapped - s)));
            }
            else if (legForward)
            {
                // The unfolded time of the turn at the clip start. With range 0 to 2 and a step
                // from 3.5 to 4.5, the wrapped time is 0.5 and the turn lies at 4.
                const float offset =
                    static_cast<float>(m_EffectiveSpeed < 0.0f ? t + (wrapped - s) : t - (wrapped - s));
                if (FireEvents(false, component, m_EffectiveSpeed >= 0.0f, s, s, offset))
                {
                    // An event exactly at the turning point has fired on the way in, so the way
                    // out begins with its neighbour.
                    m_EventIndex = (!list.empty() && list.front().time == s) ? 1 : 0;
                    SetEventSync(0);
                    FireEvents(true, component, m_EffectiveSpeed < 0.0f, wrapped, e, offset);
                }
            }
            else
            {
                const float offset =
                    static_cast<float>(m_EffectiveSpeed < 0.0f ? t + (e - wrapped) : t - (e - wrapped));
                if (FireEvents(true, component, m_EffectiveSpeed < 0.0f, e, e, offset))
                {
                    m_EventIndex = (!list.empty() && list.back().time == e) ? lastIndex - 1 : lastIndex;
                    SetEventSync(0);
                    FireEvents(false, component, m_EffectiveSpeed >= 0.0f, wrapped, s, offset);
                }
            }
            return;
        }
        default:
            newWrapped = w;
            ErrorString("Unknown wrapMode");
            return;
    }
}

// Calls the handler for each event from m_EventIndex up to and including x. The other arguments
// convert an event's clip time back to unfolded time: distance from rangeStart, negated if
// reverse, plus offset.
bool AnimationState::FireEvents(bool forward, Animation& component, bool reverse, float x, float rangeStart,
                                float offset)
{
    if (m_Clip == nullptr)
        return true;
    std::vector<AnimationEvent>& list = m_Clip->GetEventsInternal();
    const int count = static_cast<int>(list.size());
    // Searches from the old position, including an event exactly there. With events at 0.5, 1 and
    // 1.5 and position 1, both directions find index 1.
    if (GetEventSync() == kEventsResync)
    {
        int found = -1;
        if (forward)
        {
            for (int i = 0; i < count && found < 0; ++i)
                if (list[i].time >= m_WrappedTime)
                    found = i;
        }
        else
        {
            for (int i = count - 1; i >= 0 && found < 0; --i)
                if (list[i].time <= m_WrappedTime)
                    found = i;
        }
        if (found >= 0)
        {
            m_EventIndex = found;
            SetEventSync(0);
        }
        else
        {
            SetEventSync(kEventsNoneAhead);
        }
    }
    if (m_EventIndex < 0)
        return true;
    const int speedSign = Sign(m_EffectiveSpeed);
    // Clip and list size are read again on each pass because a handler can change either.
    while (m_Clip != nullptr && m_EventIndex >= 0 && m_EventIndex < static_cast<int>(m_Clip->GetEvents().size()))
    {
        // Copy: the handler may add events to the clip, which moves the list.
        const float eventTime = m_Clip->GetEvents()[m_EventIndex].time;
        if (forward ? eventTime > x : eventTime < x)
            return true;
        const float wrappedBefore = m_WrappedTime;
        component.FireEvent(m_Clip->GetEventsInternal()[m_EventIndex], *this);
        if (GetEventSync() == kEventsResync)
        {
            // The handler set the time, or the speed sign did not change: its values stand and the
            // rest of the step is given up.
            if (Sign(m_EffectiveSpeed) == speedSign || m_WrappedTime != wrappedBefore)
                return false;
            // The handler stopped or reversed play without moving the time, so the state is put
            // back exactly on the event instead of at the end of the step.
            const float local = eventTime - rangeStart;
            m_Time = (reverse ? -local : local) + offset;
            m_WrappedTime = eventTime;
            if (m_EffectiveSpeed == 0.0f)
            {
                SetEventSync(kEventsPaused);
                return false;
            }
            // Steps away from the event just fired, in the new direction, so it does not fire
            // again at once.
            m_EventIndex += forward ? -1 : 1;
            SetEventSync(0);
            return false;
        }
        if (GetEventSync() == kEventsPaused)
            return false;
        m_EventIndex += forward ? 1 : -1;
    }
    return true;
}

// Stop has reset the time and disabled the state, so the saved position, a tiny nonzero weight and
// the enabled flag are put in for one sample. EndEndSample must follow to undo the swap.
void AnimationState::BeginEndSample()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = 0.0001001f;
    SetFlag(kEnabled);
}

void AnimationState::EndEndSample()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_Weight = m_SavedWeight;
    ClearFlag(kEnabled);
}

void AnimationState::AllocateCurves(int count)
{
    ReleaseCurves();
    // Allocates at least one slot, and the trailing parentheses set every slot to null.
    m_Curves = new const void*[static_cast<size_t>(count > 0 ? count : 1)]();
    SetFlag(kOwnsCurves);
}

void AnimationState::ReleaseCurves()
{
    if (HasFlag(kOwnsCurves))
        delete[] m_Curves;
    m_Curves = nullptr;
}

// Borrows the other state's array, which must stay allocated while it is used here. The own array
// is released before the ownership flag is cleared, or it would leak.
void AnimationState::ShareCurves(const AnimationState& other)
{
    ReleaseCurves();
    m_Curves = other.m_Curves;
    ClearFlag(kOwnsCurves);
}
