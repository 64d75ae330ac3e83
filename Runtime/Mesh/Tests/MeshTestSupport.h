#pragma once
// What the mesh tests share: class registration, a mesh of a few vertices,
// and a device whose vertex buffers count what reaches them.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace meshtests
{
inline void RegisterClassesOnce()
{
    // The initialiser runs on the first call only. Because the function is inline, its static is
    // shared by every source file that includes this header, so the whole test program registers
    // once.
    static bool started = []
    {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterMeshClasses();
        CallClassRegisterCallbacks();
        return true;
    }();
    (void)started;
}

class CountingVBO : public VBO
{
public:
    void UpdateVertexData(const VertexData& vertexData) override
    {
        ++vertexUploads;
        uploadedChannels = vertexData.GetChannelMask();
        uploadedCount = vertexData.GetVertexCount();
        uploadedColorStream = vertexData.GetChannel(kVertexChannelColor).stream;
    }
    void UpdateIndexData(const IndexBufferData& indexData) override
    {
        ++indexUploads;
        indexCount = indexData.count;
    }
    void DrawVBO(const VertexChannelBinding&, uint32_t, uint32_t, int, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, uint32_t, int, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    bool MapVertexStream(VertexStreamMapping&, int) override { return false; }
    void UnmapVertexStream(int) override {}
    bool IsVertexBufferLost() const override { return lost; }
    bool UsesClientVertexData() const override { return drawsFromSource; }
    bool UsesClientIndexData() const override { return drawsFromSource; }
    void UnloadSourceVertices() override { ++unloads; }
    int GetRuntimeMemorySize() const override { return 0; }

    int vertexUploads = 0;
    int indexUploads = 0;
    int unloads = 0;
    uint32_t uploadedChannels = 0;
    uint32_t uploadedCount = 0;
    int uploadedColorStream = 0;
    int32_t indexCount = 0;
    bool lost = false;
    bool drawsFromSource = false;
};

class VBOCountingDevice : public NullGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        auto* vbo = new CountingVBO();
        vbo->drawsFromSource = nextDrawsFromSource;
        created.push_back(vbo);
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override
    {
        ++deleted;
        // The slot is nulled rather than erased, so the destructor does not free the buffer twice.
        // Last() therefore returns null once the newest buffer has been deleted.
        for (CountingVBO*& alive : created)
            if (alive == vbo)
                alive = nullptr;
        delete vbo;
    }
    ~VBOCountingDevice() override
    {
        // This frees buffers that were never handed back, so a mesh should give up its buffer
        // before the device goes out of scope.
        for (CountingVBO* vbo : created)
            delete vbo;
    }
    CountingVBO* Last() const { return created.empty() ? nullptr : created.back(); }

    std::vector<CountingVBO*> created;
    int deleted = 0;
    // Copied into a buffer when it is created, so set it before the first upload.
    bool nextDrawsFromSource = false;
};

// Installs a counting device for the life of the scope.
class ScopedCountingDevice
{
public:
    // The members are built before this body runs, and the destructor restores the old device
    // before `device` itself is destroyed.
    ScopedCountingDevice() : m_Previous(GetGfxDevice()) { SetGfxDevice(&device); }
    ~ScopedCountingDevice() { SetGfxDevice(m_Previous); }
    VBOCountingDevice device;

private:
    GfxDevice* m_Previous;
};

class MeshFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterClassesOnce();
        mesh = CreateMeshObject();
        ASSERT_NE(mesh, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, and a test that destroys the mesh itself leaves
        // null here.
        if (mesh != nullptr)
            DestroySingleObject(mesh);
    }

    void Positions(uint32_t count)
    {
        std::vector<Vector3f> positions;
        // Points on a parabola: vertex 2 is (2, 4, 1) and vertex 3 is (3, 9, 1).
        for (uint32_t i = 0; i < count; ++i)
            positions.push_back(Vector3f(float(i), float(i * i), 1.0f));
        mesh->SetVertices(positions.data(), positions.size());
    }
    // Four vertices and two triangles.
    void Quad()
    {
        Positions(4);
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(mesh->SetTriangles(indices, 6, 0, kPrimitiveTriangles, kSetTriangles16BitIndices));
    }

    Mesh* mesh = nullptr;
    LogMessageCapture log;
};
}
