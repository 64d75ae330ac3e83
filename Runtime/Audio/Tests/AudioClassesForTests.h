#pragma once
// The object model and the audio module's classes, registered once per test program.

#include "Runtime/Audio/AudioEngineModule.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"

inline void RegisterAudioClassesForTests()
{
    static const bool s_Registered = [] {
        SetMainThreadID();
        RegisterObjectModelClasses();
        GetAudioEngineModule().registerClasses();
        CallClassRegisterCallbacks();
        CallClassInitCallbacks();
        return true;
    }();
    (void)s_Registered;
}
