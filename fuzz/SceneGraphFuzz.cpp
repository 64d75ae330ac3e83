// Loads whole scenes of game objects, transforms and components from
// arbitrary stored data, awakes them, reads their world values, switches them
// off and on, and destroys everything in one of several orders, reading the
// world values of what is left after each destruction. Any crash, hang,
// sanitizer report or leak is a finding.
//
// Input: one control byte, then records [kind][length][length bytes]. Record i
// is the object with local ID i + 1 of one serialized file; kind % 3 picks its
// class (game object, transform, component) and the bytes are its stored data.
// Stored references are (file 0, local ID) pairs into the same file.
// Control byte: bit 0 picks the load path (each object resolved in file order
// on the main thread, or a level file read into an awake queue); bit 1 runs the
// load repair (CheckConsistency) on every object in file order, before the
// awake on the level path; bits 2-3 pick the order of destruction.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/SerializedFile.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"

namespace
{
const char* const kScenePath = "fuzz/scene.level";
const int32_t kClasses[] = {kGameObjectClassID, kTransformClassID, kComponentClassID};
constexpr size_t kMaximumObjects = 64;

enum DestroyOrder
{
    kGameObjectsInFileOrder = 0,
    kGameObjectsInReverseOrder = 1,
    kComponentsFirst = 2,
    kEveryObjectInFileOrder = 3,
};

int Quiet(int, const char*, va_list)
{
    return 0;
}

void IgnoreLog(const std::string&, const std::string&, int) {}

void Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    SetLogCallback(IgnoreLog, false);
    RegisterObjectModelClasses();
    CallClassRegisterCallbacks();
    BuildDerivedFromBitset();
}

SerializedFileDescription ParseScene(const uint8_t* data, size_t size)
{
    SerializedFileDescription scene;
    size_t at = 0;
    while (at + 2 <= size && scene.objects.size() < kMaximumObjects)
    {
        const uint8_t kind = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        SerializedObjectEntry entry;
        entry.localID = static_cast<int64_t>(scene.objects.size() + 1);
        entry.classID = kClasses[kind % 3];
        entry.typeID = entry.classID;
        entry.data.assign(data + at + 2, data + at + 2 + length);
        scene.objects.push_back(std::move(entry));
        at += 2 + length;
    }
    return scene;
}

std::vector<Object*> LiveObjects()
{
    std::vector<Object*> live;
    GetObjectTable().ForEach([&](int, Object* object) { live.push_back(object); });
    return live;
}

// Every live transform walks its father chain, every game object its activity.
void ReadWorldValues()
{
    for (Object* object : LiveObjects())
    {
        if (object->IsDerivedFrom(kTransformClassID))
        {
            Transform* transform = static_cast<Transform*>(object);
            transform->GetPosition();
            transform->GetRotation();
            transform->GetLocalToWorldMatrix();
            transform->GetWorldScaleLossy();
        }
        else if (object->IsDerivedFrom(kGameObjectClassID))
        {
            static_cast<GameObject*>(object)->IsActiveInHierarchy();
        }
    }
}

void SwitchOffAndOn(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
    {
        Object* object = Object::IDToPointer(id);
        if (object == nullptr || !object->IsDerivedFrom(kGameObjectClassID))
            continue;
        GameObject* gameObject = static_cast<GameObject*>(object);
        const bool active = gameObject->IsActive();
        gameObject->SetActive(!active);
        if (Object::IDToPointer(id) == gameObject)
            gameObject->SetActive(active);
    }
}

void DestroyByID(int32_t id)
{
    if (Object* object = Object::IDToPointer(id))
        DestroyObjectHighLevel(object, false);
    ReadWorldValues();
}

void DestroyScene(const std::vector<int32_t>& ids, const std::vector<int32_t>& classIDs, int order)
{
    std::vector<int32_t> sequence;
    for (size_t i = 0; i < ids.size() && i < classIDs.size(); ++i)
    {
        const bool gameObject = classIDs[i] == kGameObjectClassID;
        if (order == kEveryObjectInFileOrder || (order == kComponentsFirst) != gameObject)
            sequence.push_back(ids[i]);
    }
    if (order == kGameObjectsInReverseOrder)
        std::reverse(sequence.begin(), sequence.end());
    for (int32_t id : sequence)
        DestroyByID(id);
    // Whatever is left: the other kind of object, then anything made meanwhile.
    for (int32_t id : ids)
        DestroyByID(id);
    for (Object* object : LiveObjects())
        DestroyObjectHighLevel(object, false);
}

std::vector<int32_t> LoadInFileOrder(PersistentManager& pm, const SerializedFileDescription& scene)
{
    std::vector<int32_t> ids;
    for (const SerializedObjectEntry& entry : scene.objects)
    {
        int32_t id = pm.InstanceIDForPathAndLocalID(kScenePath, static_cast<int32_t>(entry.localID));
        ids.push_back(id);
        ResolveInstanceID(id);
    }
    return ids;
}

std::vector<int32_t> LoadLevel(PersistentManager& pm, bool repairBeforeAwake)
{
    std::vector<int32_t> ids;
    pm.LoadFileThreaded(kScenePath, nullptr, ids, -1, true, nullptr);
    AwakeFromLoadQueue queue;
    pm.ExtractThreadLoadedObjects(queue);
    queue.RegisterInObjectTable();
    if (repairBeforeAwake)
        for (int32_t id : ids)
            if (Object* object = Object::IDToPointer(id))
                object->CheckConsistency();
    pm.AwakeQueuedObjects(queue);
    return ids;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    if (size < 1)
        return 0;
    const uint8_t control = data[0];
    const bool levelPath = (control & 1) != 0;
    const bool repair = (control & 2) != 0;
    const int order = (control >> 2) & 3;
    SerializedFileDescription scene = ParseScene(data + 1, size - 1);

    std::vector<uint8_t> file = BuildSerializedFile(scene);
    // Whole blocks of the memory-file block size; the file uses only its own bytes.
    const size_t fileSize = file.size();
    file.resize((fileSize / kMemoryFileCacheBlockSize + 1) * kMemoryFileCacheBlockSize);
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < file.size(); at += kMemoryFileCacheBlockSize)
        blocks.push_back(file.data() + at);

    CreatePersistentManager();
    PersistentManager& pm = *GetPersistentManager();
    if (pm.LoadFileFromMemory(kScenePath, blocks.data(), 0, static_cast<int32_t>(fileSize)))
    {
        std::vector<int32_t> ids = levelPath ? LoadLevel(pm, repair) : LoadInFileOrder(pm, scene);
        if (repair && !levelPath)
            for (int32_t id : ids)
                if (Object* object = Object::IDToPointer(id))
                    object->CheckConsistency();
        ReadWorldValues();
        SwitchOffAndOn(ids);
        ReadWorldValues();
        std::vector<int32_t> classIDs;
        for (const SerializedObjectEntry& entry : scene.objects)
            classIDs.push_back(entry.classID);
        DestroyScene(ids, classIDs, order);
        pm.UnloadSerializedFile(kScenePath);
    }
    for (Object* object : LiveObjects())
        DeleteObject(object);
    DestroyPersistentManager();
    return 0;
}
