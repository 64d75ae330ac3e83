// Feeds arbitrary bytes as the stored fields of one audio object (the first byte picks it: the audio
// manager, a source, a clip, or a low-pass or echo filter on the source's object), then checks its
// consistency, awakes it and plays and updates what there is, on the software kit with no sound.
// Any crash or sanitizer report is a finding.

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioEngineModule.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace
{
int Quiet(int, const char*, va_list) { return 0; }

bool Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    GetAudioEngineModule().registerClasses();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CallClassInitCallbacks();
    return true;
}

// The object's own stored prefix (its game object reference, for a component), then the fuzzed bytes.
void ReadFuzzedFields(Object& object, size_t prefixSize, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> stored;
    MemoryCacheWriter sink(stored);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().Init(sink);
    object.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    stored.resize(prefixSize);
    stored.insert(stored.end(), data, data + size);
    MemoryCacheReader source(stored);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, stored.size());
    object.TransferRead(reader);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Started = Start();
    (void)s_Started;
    if (size == 0)
        return 0;
    const int choice = data[0] % 7;
    ++data;
    --size;

    auto* manager = static_cast<AudioManager*>(
        Object::CreateByClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(ManagerContext::kAudioManager, manager);
    if (choice == 0)
    {
        ReadFuzzedFields(*manager, 0, data, size);
        manager->CheckConsistency();
    }
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);

    auto* clip = static_cast<AudioClip*>(Object::CreateByClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (choice == 2)
    {
        ReadFuzzedFields(*clip, 0, data, size);
        clip->CheckConsistency();
        clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    GameObject& object = CreateGameObjectWithComponents("speaker", {"Transform", "AudioListener"});
    auto* source = static_cast<AudioSource*>(AddComponentByName(object, "AudioSource", nullptr));
    if (choice == 1)
    {
        constexpr size_t kGameObjectReferenceSize = 8;
        ReadFuzzedFields(*source, kGameObjectReferenceSize, data, size);
        source->CheckConsistency();
        source->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    // Components on the source's object: a low-pass (with its curve), an echo, a reverb filter or a
    // reverb zone.
    if (choice >= 3)
    {
        constexpr size_t kGameObjectReferenceSize = 8;
        static const char* const kNames[] = {"AudioLowPassFilter", "AudioEchoFilter", "AudioReverbFilter",
                                             "AudioReverbZone"};
        Component* filter = AddComponentByName(object, kNames[choice - 3], nullptr);
        if (filter != nullptr)
        {
            ReadFuzzedFields(*filter, kGameObjectReferenceSize, data, size);
            filter->CheckConsistency();
            filter->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
    }
    source->SetClip(clip);
    source->Play();
    manager->FixedUpdate();
    manager->Update();
    (void)source->GetTime();
    source->Stop();

    DestroyGameObjectHierarchy(object);
    DestroySingleObject(clip);
    SetManagerInContext(ManagerContext::kAudioManager, nullptr);
    DestroySingleObject(manager);
    return 0;
}
