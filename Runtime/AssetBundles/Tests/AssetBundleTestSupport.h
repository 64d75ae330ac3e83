#pragma once
// Set-up of the bundle tests: the object model with the bundle class and small
// stand-ins for textures, materials and a renderer component, the script
// classes that stand for them, and a persistent manager per test. Bundle files
// and their streams come from the bundle file writer.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Objects/Component.h"
#include "TestSupport/AssetBundles/BundleFileWriter.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ScriptProxies/EngineObjectProxies.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/WebRequests/ScriptedWWW.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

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
