/*
 * Describes the audio module to the engine as a name and two functions, one registering classes
 * and one registering script calls. The class function also installs the custom filter hooks and
 * publishes the audio interface, unless another one is already in place.
 */
#include "Runtime/Audio/AudioEngineModule.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioInternalCalls.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Video/WebCamTexture.h"

namespace audioenginemodule_detail
{
void RegisterAudioModuleClasses()
{
    // A function-local static, so the published pointer stays valid after this function returns.
    static AudioModule s_Audio;
    RegisterAudioBehaviourClass();
    RegisterAudioListenerClass();
    RegisterAudioSourceClass();
    RegisterAudioClipClass();
    RegisterAudioReverbZoneClass();
    RegisterAudioFilterClasses();
    RegisterAudioManagerClass();
    RegisterWebCamTextureClass();
    InstallAudioCustomFilterHooks();
    // Tests install a recorder of their own first.
    if (GetIAudio() == nullptr)
        SetIAudio(&s_Audio);
}
}  // namespace audioenginemodule_detail

const EngineModule& GetAudioEngineModule()
{
    // Built on the first call; later calls return the same record.
    static const EngineModule s_Module{"Audio", &audioenginemodule_detail::RegisterAudioModuleClasses,
                                         &RegisterAudioInternalCalls};
    return s_Module;
}
