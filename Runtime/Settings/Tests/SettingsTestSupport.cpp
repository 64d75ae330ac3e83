/*
 * Starts the object system for the settings tests and runs the write, read and type-tree transfers
 * over memory. WriteObject goes through WriteStream, so an object's bytes and bytes written by
 * hand pass through the same writer, and ReadObject takes either. Each call builds its own
 * transfer and leaves no reader or writer behind.
 */
#include "Runtime/Settings/Tests/SettingsTestSupport.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/SettingsRegistration.h"

namespace settingstest
{
void StartSettingsClasses()
{
    // The static's initialiser runs the lambda on the first call; later calls find it done and
    // change nothing.
    static bool s_Started = [] {
        SetMainThreadID();
        // The log capture sees every message; the console stays quiet.
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterSettingsClasses();
        CallClassRegisterCallbacks();
        CallClassInitCallbacks();
        GetManagerContext().InitializeClassIDs();
        return true;
    }();
    (void)s_Started;
}

std::vector<uint8_t> WriteStream(const std::function<void(BinaryWriteTransfer&)>& write)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Init(sink);
    write(transfer);
    // Finishes the cached writer while sink still exists and before bytes is handed to the caller.
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

std::vector<uint8_t> WriteObject(Object& object)
{
    return WriteStream([&](BinaryWriteTransfer& transfer) { object.TransferWrite(transfer); });
}

uint64_t ReadObject(Object& object, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
    return transfer.GetCachedReader().End();
}

TypeTree GenerateTree(Object& object)
{
    TypeTree tree;
    const TypeRecord* record = Object::GetTypeRecord(object.GetClassID());
    // An object whose class has no type record gets a root size of 0.
    GenerateTypeTree(object, tree, 0, record != nullptr ? record->size : 0);
    return tree;
}

}  // namespace settingstest
