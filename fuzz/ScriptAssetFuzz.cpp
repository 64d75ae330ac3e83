// Feeds arbitrary bytes as the stored fields of one scripting object (the first byte picks the
// class: a text asset, a script asset, the script manager, or a script component whose script
// reference and instance come from the bytes), awakes it, writes it back and reads the written
// form again, then destroys it. Any crash or sanitizer report is a finding.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace
{
const int kClasses[] = {kTextAssetClassID, kMonoScriptClassID, kMonoManagerClassID, kMonoBehaviourClassID};

int Quiet(int, const char*, va_list)
{
    return 0;
}

void Start()
{
    SetConsolePrintHook(Quiet);
    StartScriptingEngineOnce();
    CreateScriptManager({kEngineAssemblyName});
}

void Read(Object& object, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
}

std::vector<uint8_t> Write(Object& object)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Init(sink);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Started = (Start(), true);
    (void)s_Started;
    if (size < 1)
        return 0;
    const int classID = kClasses[data[0] % (sizeof(kClasses) / sizeof(kClasses[0]))];
    Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return 0;
    const int instanceID = object->GetInstanceID();
    Read(*object, data + 1, size - 1);
    if (classID != kMonoManagerClassID && Object::IDToPointer(instanceID) != nullptr)
        object->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    if (Object* alive = Object::IDToPointer(instanceID))
    {
        std::vector<uint8_t> written = Write(*alive);
        Read(*alive, written.data(), written.size());
        DeleteObject(alive);
    }
    return 0;
}
