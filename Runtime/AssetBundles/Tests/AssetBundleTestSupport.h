#pragma once
// Set-up of the bundle tests: the object model with the bundle class and small
// stand-ins for textures, materials and a renderer component, the script
// classes that stand for them, a persistent manager per test, and writers of
// bundle files and the streams that carry them.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Objects/Component.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ScriptProxies/EngineObjectProxies.h"
#include "TestSupport/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/WebRequests/ScriptedWWW.h"
#include "TestSupport/WebStreams/WebStreamWriter.h"

namespace bundletest
{
enum
{
    kTestRendererClassID = 200,
};

// A component without fields of its own.
class TestRenderer : public Component
{
public:
    static constexpr int kClassID = kTestRendererClassID;
    explicit TestRenderer(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

using testsupport::EngineObjectProxy;
using testsupport::TextureProxy;

class MaterialProxy : public EngineObjectProxy
{
    MANAGED_CLASS(MaterialProxy, EngineObjectProxy)
};
class RendererProxy : public EngineObjectProxy
{
    MANAGED_CLASS(RendererProxy, EngineObjectProxy)
};

// A stored bundle: references are local IDs of the bundle's first file.
struct StoredContainerEntry
{
    std::string name;
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    int32_t asset = 0;
};
struct StoredBundle
{
    std::vector<int32_t> preloadTable;
    std::vector<StoredContainerEntry> container;
    StoredContainerEntry mainAsset;
    std::vector<AssetBundleScriptInfo> scripts;
    std::vector<std::pair<int32_t, uint32_t>> classes;
    uint32_t runtimeCompatibility = 1;
};
TestObjectEntry StoredAssetBundleEntry(int64_t localID, const StoredBundle& bundle);
// A named asset of the stand-in classes (Texture2D, Material).
TestObjectEntry StoredNamedAssetEntry(int64_t localID, int classID, const std::string& name);

struct BundleFile
{
    std::string name;
    TestSerializedFileDescription description;
};
// The web-file stream of the files, compressed unless told otherwise.
std::vector<uint8_t> BundleStream(const std::vector<BundleFile>& files, const WebStreamWriterOptions& options = {});

class BundleTest : public ::testing::Test
{
protected:
    BundleTest();
    ~BundleTest() override;

    // A finished request of the stream, its download brought up to date.
    testsupport::ScriptedWWW* FinishedRequest(const std::vector<uint8_t>& stream, const std::string& url);
    // Instance ID of a local ID of a bundle file.
    static int32_t InstanceIDOf(const std::string& file, int32_t localID);
    static bool IsAlive(int32_t instanceID);

    LogMessageCapture m_Log;
    testsupport::ScriptedRequests m_Requests;
    std::vector<testsupport::ScriptedWWW*> m_Created;
};
}  // namespace bundletest
