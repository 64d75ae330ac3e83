#pragma once
// Helpers of the script-field tests: the fixture, running one transfer kind over an instance,
// engine objects with wrappers, and a log recorder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace sftest
{
// Sets the test classes up before each test and drops their class-ID mappings after it.
class ScriptFieldClassesTest : public ::testing::Test
{
protected:
    void SetUp() override { SetUpScriptFieldClasses(); }
    void TearDown() override { TearDownScriptFieldClasses(); }
};

inline std::vector<uint8_t> WriteFields(managed::Object* instance, MonoScriptCache* cache = nullptr)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Init(sink);
    TransferScriptFieldsWrite(transfer, instance, instance->GetClass(), cache);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// The bytes an engine object writes of itself.
inline std::vector<uint8_t> WriteObject(Object& object)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Init(sink);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Reads into the instance; returns the stream position at the end.
inline uint64_t ReadFields(const std::vector<uint8_t>& bytes, managed::Object* instance,
                           MonoScriptCache* cache = nullptr, managed::Class* klass = nullptr)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    TransferScriptFieldsRead(transfer, instance, klass ? klass : instance->GetClass(), cache);
    return transfer.GetCachedReader().End();
}

template <class T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// An engine object of a class the scripting manager maps to a managed class.
class FakeEngineObject : public Object
{
public:
    FakeEngineObject(MemoryLabel label, int classID) : Object(label), m_ClassID(classID) {}
    int GetClassIDVirtual() const override { return m_ClassID; }

private:
    int m_ClassID;
};

class EngineObjects
{
public:
    ~EngineObjects()
    {
        for (Object* object : m_Objects)
            DeleteObject(object);
    }
    // A new live object; its wrapper is made on first request.
    int Create(int classID)
    {
        void* memory = AllocateObjectMemory(sizeof(FakeEngineObject), alignof(FakeEngineObject), kMemBaseObject);
        auto* object = new (memory) FakeEngineObject(kMemBaseObject, classID);
        Object::AllocateInstanceID(object);
        m_Objects.push_back(object);
        return object->GetInstanceID();
    }
    static managed::Object* Wrapper(int instanceID) { return InstanceIDToScriptingWrapper(instanceID); }

private:
    std::vector<Object*> m_Objects;
};

}  // namespace sftest
