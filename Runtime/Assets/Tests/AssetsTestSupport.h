#pragma once
// Shared set-up of the asset tests: the object model with small asset and
// component classes standing in for the engine's (shaders, materials, meshes,
// textures, fonts, bundles, renderers), script-level classes that hold engine
// objects, and a capture of the console lines.

#include <cstdarg>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/NamedObject.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"

namespace assetstest
{
// Free class IDs for the test component.
enum
{
    kTestRendererClassID = 200,
};

// An asset with a name and one reference.
class TestLinkAsset : public NamedObject
{
public:
    TestLinkAsset(MemoryLabel label, int classID) : NamedObject(label), m_ClassID(classID) {}
    int GetClassIDVirtual() const override { return m_ClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;

    int32_t m_Reference = 0;

private:
    int m_ClassID;
};

// A component that draws with a material.
class TestRenderer : public Component
{
public:
    static constexpr int kClassID = kTestRendererClassID;
    explicit TestRenderer(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;

    int32_t m_Material = 0;
};

// The managed side of an engine object: instance ID, then the cached pointer.
class EngineObjectProxy : public managed::Object
{
    MANAGED_CLASS(EngineObjectProxy, managed::Object)
public:
    int32_t m_InstanceID = 0;
    void* m_CachedPtr = nullptr;
};

// Script code holding engine objects: through an instance field and a static field. It has the
// proxy layout, so that a script component can take an instance of it.
class AssetHolder : public EngineObjectProxy
{
    MANAGED_CLASS(AssetHolder, EngineObjectProxy)
public:
    managed::Ref<EngineObjectProxy> m_Held;
    static managed::Ref<EngineObjectProxy> s_Held;
};

// Registers everything once: the object model, MonoBehaviour, the test classes under the
// engine's class IDs and names, and the managed class of every engine object's wrapper.
void StartAssetClasses();

// A new run-time object of the class (registered with the table).
TestLinkAsset* NewAsset(int classID, int32_t reference = 0);
TestRenderer* NewRenderer(int32_t material);
// The stored entry of a TestLinkAsset, written by the engine's own writer.
SerializedObjectEntry TestLinkAssetEntry(int64_t localID, int classID, const std::string& name);
bool IsAlive(int instanceID);

// Console lines printed while an instance lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    const std::vector<std::string>& Lines() const;
    bool Contains(const std::string& text) const;
};

class AssetsTest : public ::testing::Test
{
protected:
    AssetsTest() { StartAssetClasses(); }
    // Deletes every object left in the object table.
    void TearDown() override;

    LogMessageCapture m_Log;
    ConsoleCapture m_Console;
};
}  // namespace assetstest
