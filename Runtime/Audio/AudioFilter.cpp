/*
 * Manages one effect unit per built-in filter component and registers the filter classes. GetUnit
 * makes the unit on demand, AddToManager and RemoveFromManager switch its bypass, and the derived
 * class's Apply pushes values through SetParameter, which does nothing until a unit exists. Kit
 * calls go through FilterKit, so they are skipped while no audio system runs.
 */
#include "Runtime/Audio/AudioFilter.h"

#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace audiofilter_detail
{
audiokit::System* FilterKit()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsAudioRunning() ? manager->GetSystem() : nullptr;
}

template <class T>
void RegisterFilterClass(const char* name)
{
    Object::RegisterClass(T::kClassID, kAudioFilterClassID, name, sizeof(T), ProduceObject<T>, false);
}

void RegisterClasses()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kAudioFilterClassID, kBehaviourClassID, "AudioFilter", sizeof(AudioFilter), nullptr, true);
    RegisterFilterClass<AudioChorusFilter>("AudioChorusFilter");
    RegisterFilterClass<AudioDistortionFilter>("AudioDistortionFilter");
    RegisterFilterClass<AudioEchoFilter>("AudioEchoFilter");
    RegisterFilterClass<AudioHighPassFilter>("AudioHighPassFilter");
    RegisterFilterClass<AudioLowPassFilter>("AudioLowPassFilter");
    RegisterFilterClass<AudioReverbFilter>("AudioReverbFilter");
}
}  // namespace audiofilter_detail

AudioFilter::~AudioFilter() { ReleaseUnit(); }

void AudioFilter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    // Puts loaded values onto a unit that already exists; one made later gets them in GetUnit.
    Apply();
}

audiokit::DSP AudioFilter::GetUnit()
{
    audiokit::System* kit = audiofilter_detail::FilterKit();
    if (m_Unit != 0 || kit == nullptr)
        return m_Unit;
    if (kit->createDSPByType(m_EffectType, &m_Unit) != audiokit::kOk)
        m_Unit = 0;
    else
    {
        kit->dspSetBypass(m_Unit, !GetEnabled());
        // Must follow the assignment of m_Unit, which SetParameter checks; a new unit thus starts
        // with the component's values.
        Apply();
    }
    return m_Unit;
}

void AudioFilter::ReleaseUnit()
{
    if (audiokit::System* kit = audiofilter_detail::FilterKit(); kit != nullptr && m_Unit != 0)
        kit->dspRelease(m_Unit);  // synchronous: the mixer has let go of it when this returns
    // Cleared even without a kit, so a later GetUnit makes a new unit instead of returning a stale
    // handle.
    m_Unit = 0;
}

void AudioFilter::AddToManager()
{
    const audiokit::DSP unit = GetUnit();
    // Needed for a unit that existed already, since GetUnit applies the values only to one it has
    // just made.
    Apply();
    if (audiokit::System* kit = audiofilter_detail::FilterKit(); kit != nullptr && unit != 0)
        kit->dspSetBypass(unit, false);
}

void AudioFilter::RemoveFromManager()
{
    if (audiokit::System* kit = audiofilter_detail::FilterKit(); kit != nullptr && m_Unit != 0)
        kit->dspSetBypass(m_Unit, true);
}

void AudioFilter::SetParameter(int index, float value)
{
    if (audiokit::System* kit = audiofilter_detail::FilterKit(); kit != nullptr && m_Unit != 0)
        kit->dspSetParameter(m_Unit, index, value);
}

void RegisterAudioFilterClasses()
{
    RegisterClassCallbacks(kAudioFilterClassID, audiofilter_detail::RegisterClasses, nullptr, nullptr, nullptr);
}
