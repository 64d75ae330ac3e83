#pragma once
// Shared set-up of the persistence tests: the object model with a small test
// class, a log capture, a fresh persistent manager per test, and helpers that
// write serialized files of TestAsset objects.

#include <atomic>
#include <cstdarg>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/FileAndLocalID.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/TempDirectory.h"

// Unused class IDs the tests register (class IDs stay below the object
// model's class count). TestAsset stands in for every one of them.
enum PersistentTestClassIDs
{
    kTestUnregisteredClassID = 7,
    kTestAssetClassID = 10,
    kTestComponentClassID = 14, // derives from Component
    kTestManagerClassID = 16,   // derives from GameManager
    kTestAbstractClassID = 17,
};

// A stored object of the tests: a number, a name and one reference.
class TestAsset : public Object
{
public:
    TestAsset(MemoryLabel label, int classID) : Object(label), m_ClassID(classID) {}

    int GetClassIDVirtual() const override { return m_ClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override
    {
        ++s_ThreadedAwakeCount;
        if (s_OnAwakeThreaded)
            s_OnAwakeThreaded(*this);
    }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // The stored fields, as written and as read.
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);

    int32_t m_Value = 0;
    std::string m_Name;
    int32_t m_Reference = 0;
    // Resolve the reference while being awoken (nested loads).
    bool m_ResolveReferenceOnAwake = false;
    int m_ClassID;

    struct AwakeCall
    {
        int instanceID;
        int mode;
    };
    // Main-thread awakes, in order.
    static std::vector<AwakeCall>& AwakeLog();
    static std::atomic<int> s_ThreadedAwakeCount;
    // Called from AwakeFromLoad when set.
    static void (*s_OnAwake)(TestAsset& asset);
    // Called on the loading thread from AwakeFromLoadThreaded when set.
    static void (*s_OnAwakeThreaded)(TestAsset& asset);
    // Called at the end of every read when set, on the reading thread.
    static void (*s_OnRead)(TestAsset& asset);
};

void StartPersistentTestEnvironment();
// The console hook the tests run with: it keeps the engine's console lines off the test output.
int QuietConsolePrint(int level, const char* format, va_list args);

// Messages logged since the last ClearCapturedLog (any thread).
std::vector<std::string> CapturedLog();
void ClearCapturedLog();
bool LogContains(const std::string& fragment);

// Stored bytes of a TestAsset with the given fields; the reference is a raw pair.
std::vector<uint8_t> TestAssetData(int32_t value, const std::string& name, LocalFileReference reference = {});
SerializedObjectEntry TestAssetEntry(int64_t localID, int32_t value, const std::string& name,
                               LocalFileReference reference = {}, int32_t classID = kTestAssetClassID);

// A manager per test; objects left in the object table are deleted afterwards.
class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string WriteFile(const std::string& name, const SerializedFileDescription& description);

    testsupport::TempDirectory m_Directory;
};
