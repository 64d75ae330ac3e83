#pragma once
// The object model and the audio module's classes, registered once per test program, and the kit
// tests mix through.

#include <memory>

#include "Platform/Audio/System.h"
#include "Runtime/Audio/AudioEngineModule.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"

// A stand-in for the rigid body component: the audio classes only look for its class.
class StandInRigidbody : public Component
{
public:
    explicit StandInRigidbody(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kRigidbodyClassID; }
};

inline void RegisterStandInRigidbodyClass()
{
    Object::RegisterClass(kRigidbodyClassID, kComponentClassID, "Rigidbody", sizeof(StandInRigidbody),
                          ProduceObject<StandInRigidbody>, false);
}

inline void RegisterAudioClassesForTests()
{
    static const bool s_Registered = [] {
        SetMainThreadID();
        RegisterObjectModelClasses();
        GetAudioEngineModule().registerClasses();
        RegisterClassCallbacks(kRigidbodyClassID, RegisterStandInRigidbodyClass, nullptr, nullptr, nullptr);
        CallClassRegisterCallbacks();
        // The classes' message handlers ("OnDidAddComponent") need the table, whichever test runs first.
        InitComponentMessages();
        CreateMessageHandlerTable();
        CallClassInitCallbacks();
        BuildMessageHandlerTable();
        return true;
    }();
    (void)s_Registered;
}

// The software kit with its manual output at 48,000 Hz: tests pump the mix themselves.
inline std::unique_ptr<audiokit::System> MakeManualTestKit()
{
    auto kit = audiokit::CreateSoftwareSystem();
    kit->setOutput(audiokit::kOutputManual);
    kit->setSoftwareFormat(48000, audiokit::kFormatNone, 0);
    return kit;
}
