/*
 * Runs a script component's audio callback inside a unit of the audio kit. The constructor makes
 * the unit through GetUnit, which stores the filter's address as user data, and Read gets that
 * address back from the unit's state when a block is processed. Bypass is switched from outside
 * through SetBypass, one of the four hooks that let the scripting side handle filters as plain
 * pointers.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <cstring>

#include "Platform/Managed/Array.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvoke.h"

namespace audiocustomfilter_detail
{
audiokit::System* FilterKit()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsAudioRunning() ? manager->GetSystem() : nullptr;
}
}  // namespace audiocustomfilter_detail

AudioCustomFilter::AudioCustomFilter(MonoBehaviour& owner) : m_Owner(owner) { GetUnit(); }

AudioCustomFilter::~AudioCustomFilter()
{
    // Without a running kit there is nothing to release the unit to, so the handle is just
    // forgotten.
    if (audiokit::System* kit = audiocustomfilter_detail::FilterKit(); kit != nullptr && m_Unit != 0)
        GetAudioManagerPtr()->CheckError(kit->dspRelease(m_Unit), "");
    m_Unit = 0;
}

audiokit::DSP AudioCustomFilter::GetUnit()
{
    audiokit::System* kit = audiocustomfilter_detail::FilterKit();
    if (m_Unit != 0 || kit == nullptr)
        return m_Unit;
    audiokit::DSPDescription description;
    description.read = Read;
    description.userData = this;
    // A failed creation resets the handle to 0, so the next GetUnit call tries again.
    if (!GetAudioManagerPtr()->CheckError(kit->createDSP(description, &m_Unit), ""))
        m_Unit = 0;
    else
        kit->dspSetBypass(m_Unit, true);
    return m_Unit;
}

audiokit::Result AudioCustomFilter::Read(audiokit::DSPState* state, const float* in, float* out, unsigned length,
                                         int inChannels, int)
{
    auto* filter = static_cast<AudioCustomFilter*>(state != nullptr ? state->userData : nullptr);
    AudioManager* manager = GetAudioManagerPtr();
    const size_t count = size_t(length) * size_t(inChannels > 0 ? inChannels : 0);
    if (out != in)
        std::copy(in, in + count, out);  // unprocessed unless the script runs
    // The sample array's length is passed as an int32_t, so larger counts go through unprocessed.
    if (filter == nullptr || manager == nullptr || !filter->m_Owner.GetEnabled() || count > 0x7fffffff)
        return audiokit::kOk;
    managed::Object* instance = filter->m_Owner.GetInstance();
    const ScriptingMethodRef method = filter->m_Owner.GetMethod(kScriptOnAudioFilterRead);
    // Where script code may not run on the current thread, the input copied above stands as the
    // output.
    if (instance == nullptr || !method || !CanCallScriptCodeOnThisThread())
        return audiokit::kOk;
    managed::Ref<managed::Array<float>> samples = manager->GetFilterSampleArray(int32_t(count));
    // The script works on a managed copy, so its changes reach the kit only through the copy back
    // after a call without an exception.
    std::memcpy(samples->GetData(), in, count * sizeof(float));
    // Set just around the invocation, so IsInCallback tells whether the script is being run.
    filter->m_InCallback = true;
    ScriptingInvocation invocation(method);
    invocation.SetObject(instance);
    invocation.SetContextInstanceID(filter->m_Owner.GetInstanceID());
    invocation.AddArray(samples.Get());
    invocation.AddInt(inChannels);
    managed::Ref<managed::Exception> exception;
    invocation.InvokeChecked(&exception);
    filter->m_InCallback = false;
    if (exception.IsNull())
        std::memcpy(out, samples->GetData(), count * sizeof(float));
    return audiokit::kOk;
}

namespace audiocustomfilter_detail
{
void* CreateFilter(MonoBehaviour& behaviour) { return new AudioCustomFilter(behaviour); }
void DestroyFilter(void* filter) { delete static_cast<AudioCustomFilter*>(filter); }
void* GetFilterDSP(void* filter)
{
    // The unit handle travels in a pointer's bits and is not an address to dereference; SetBypass
    // converts it back.
    return reinterpret_cast<void*>(uintptr_t(static_cast<AudioCustomFilter*>(filter)->GetUnit()));
}
void SetBypass(void* dsp, bool bypass)
{
    if (audiokit::System* kit = FilterKit(); kit != nullptr && dsp != nullptr)
        kit->dspSetBypass(audiokit::DSP(reinterpret_cast<uintptr_t>(dsp)), bypass);
}
}  // namespace audiocustomfilter_detail

void InstallAudioCustomFilterHooks()
{
    BehaviourAudioHooks hooks;
    hooks.createFilter = audiocustomfilter_detail::CreateFilter;
    hooks.destroyFilter = audiocustomfilter_detail::DestroyFilter;
    hooks.getFilterDSP = audiocustomfilter_detail::GetFilterDSP;
    hooks.setBypass = audiocustomfilter_detail::SetBypass;
    SetBehaviourAudioHooks(hooks);
}
