/*
 * Checks how graphics devices are installed, looked up and destroyed through process-wide slots,
 * and how two device operations turn packed flags into separate calls. Tests put recording devices
 * in the main slot, the real slot or both, act through the free functions, then read the slots or
 * the recorded calls back. The slots, the threading mode and the owner thread are shared state
 * that outlives a test, so the fixture empties the slots and restores direct mode afterwards.
 * Looking up the real device falls back to the main one, which is why several tests fill both
 * slots to tell them apart.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace gfxdeviceslotstests
{
class GfxDeviceSlotsTest : public ::testing::Test
{
protected:
    // Most devices here are locals of the test body and are already gone when this runs, so the
    // slots must be emptied before the next test looks at them. The owner thread is not reset; a
    // test that depends on it has to set it first.
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        SetGfxThreadingMode(kGfxThreadingModeDirect);
    }
};

TEST_F(GfxDeviceSlotsTest, SlotsStartEmptyAndRealDeviceFallsBackToMain)
{
    EXPECT_EQ(GetGfxDevice(), nullptr);
    EXPECT_EQ(GetRealGfxDevice(), nullptr);
    EXPECT_FALSE(IsGfxDeviceCreated());
    EXPECT_EQ(GetGfxThreadingMode(), kGfxThreadingModeDirect);

    RecordingGfxDevice client;
    SetGfxDevice(&client);
    EXPECT_TRUE(IsGfxDeviceCreated());
    EXPECT_EQ(GetGfxDevice(), &client);
    EXPECT_EQ(GetRealGfxDevice(), &client);

    // Once the real slot is filled the fallback no longer applies, and filling it must leave the
    // main slot as it was.
    RecordingGfxDevice worker;
    SetRealGfxDevice(&worker);
    EXPECT_EQ(GetGfxDevice(), &client);
    EXPECT_EQ(GetRealGfxDevice(), &worker);

    SetGfxThreadingMode(kGfxThreadingModeThreaded);
    EXPECT_EQ(GetGfxThreadingMode(), kGfxThreadingModeThreaded);
}

TEST_F(GfxDeviceSlotsTest, OwnerThreadFollowsWhoeverTakesTheDeviceOver)
{
    RecordingGfxDevice worker;
    // Installing the real device also makes the calling thread its owner, with no separate call to
    // SetGfxDeviceOwnerThread.
    SetRealGfxDevice(&worker);
    EXPECT_TRUE(pthread_equal(GetGfxDeviceOwnerThread(), CurrentThreadID()));

    ThreadID renderThread{};
    std::thread thread([&] {
        renderThread = CurrentThreadID();
        SetGfxDeviceOwnerThread();
        // The render side reaches the same device.
        EXPECT_EQ(GetRealGfxDevice(), &worker);
    });
    // The join orders the write to renderThread before the reads below and keeps the captured
    // locals alive for as long as the thread uses them.
    thread.join();
    EXPECT_TRUE(pthread_equal(GetGfxDeviceOwnerThread(), renderThread));
    EXPECT_FALSE(pthread_equal(GetGfxDeviceOwnerThread(), CurrentThreadID()));

    // Ownership can be taken back: the latest caller wins, and the device in the slot does not
    // change.
    SetGfxDeviceOwnerThread();
    EXPECT_TRUE(pthread_equal(GetGfxDeviceOwnerThread(), CurrentThreadID()));
}

TEST_F(GfxDeviceSlotsTest, DestroyRealDeviceRunsItsDestructorAndEmptiesTheSlot)
{
    DestroyRealGfxDevice(); // nothing installed: no effect

    int destroyed = 0;
    RecordingGfxDevice main;
    SetGfxDevice(&main);
    // The device is built with NewObject because DestroyRealGfxDevice disposes of what the slot
    // holds; a local object must not be put here for that call. The counter shows that the
    // destructor really ran.
    SetRealGfxDevice(NewObject<RecordingGfxDevice>(kMemGfxThread, &destroyed));
    DestroyRealGfxDevice();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(GetRealGfxDevice(), &main);
    // GetRealGfxDevice now returns main through the fallback, yet a second destroy must act on the
    // empty real slot only and leave main, a local object, alone.
    DestroyRealGfxDevice();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GfxDeviceSlotsTest, WorldMatrixAndTypeSplitsNormalizationAndBackface)
{
    RecordingGfxDevice device;
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1, 2, 3));
    // The type packs two values: the low two bits are the normalization mode and bit 2 is the
    // backface flag. Here 2 | 4 = 6, so the mode is 6 & 3 = 2 and backface is (6 >> 2) & 1 = 1.
    device.SetWorldMatrixAndType(matrix, 2 | 4);
    ASSERT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0].name, "SetWorldMatrix");
    EXPECT_TRUE(device.calls[0].matrix.CompareApproximately(matrix, 1e-6f));
    EXPECT_EQ(device.calls[1].name, "SetNormalizationBackface");
    EXPECT_EQ(device.calls[1].ints[0], 2);
    EXPECT_EQ(device.calls[1].ints[1], 1);
}

TEST_F(GfxDeviceSlotsTest, WorldMatrixAndTypeHandsOnTheNormalizationOnlyWhenItDiffersFromTheLastSet)
{
    // The steps run in order on one device and depend on what earlier steps left behind, so moving
    // or removing one can change the result expected of those after it.
    struct Step
    {
        const char* label;
        // -1: a direct SetNormalizationBackface(0, false); -2: InvalidateState; else a transform type.
        int action;
        // True when the step must leave exactly one SetNormalizationBackface record, false when it
        // must leave none. For action -1 that record is the direct call itself.
        bool handedOn;
    };
    const Step steps[] = {
        {"first draw", 2, true},
        {"same type", 2, false},
        {"other backface", 2 | 4, true},
        {"other mode", 1 | 4, true},
        {"same again", 1 | 4, false},
        {"set directly to (0, false)", -1, true},
        {"type 0 after the direct set", 0, false},
        {"type 1", 1, true},
        {"after the state is invalidated", -2, false},
        {"type 1 again", 1, true},
    };
    RecordingGfxDevice device;
    for (const Step& step : steps)
    {
        // Only the record is cleared, so the counts below belong to this step while the last set
        // mode and backface carry over to it.
        device.calls.clear();
        if (step.action == -1)
            device.SetNormalizationBackface(0, false);
        else if (step.action == -2)
            device.InvalidateState();
        else
            device.SetWorldMatrixAndType(Matrix4x4f(), step.action);
        const auto handed = device.CallsNamed("SetNormalizationBackface");
        ASSERT_EQ(handed.size(), step.handedOn ? 1u : 0u) << step.label;
        if (step.action >= 0)
        {
            EXPECT_EQ(device.CallsNamed("SetWorldMatrix").size(), 1u) << "the matrix always goes: " << step.label;
            if (step.handedOn)
            {
                // For 1 | 4 = 5 this expects mode 5 & 3 = 1 and backface (5 >> 2) & 1 = 1.
                EXPECT_EQ(handed[0].ints[0], step.action & 3) << step.label;
                EXPECT_EQ(handed[0].ints[1], (step.action >> 2) & 1) << step.label;
            }
        }
    }
}

TEST_F(GfxDeviceSlotsTest, BindTextureGoesToRealDeviceAndSetsTransformOnlyForFixedFunctionUnits)
{
    RecordingGfxDevice client;
    RecordingGfxDevice worker;
    SetGfxDevice(&client);
    SetRealGfxDevice(&worker);

    TexturePropertyRecord record;
    record.textureID = 42;
    record.mipBias = -0.5f;
    // The dimension sits in the low bits, the texgen mode starts at bit 4, and bit 8 is expected
    // back as the 1 in ints[3] of the transform call. That 1 is expected although the matrix is a
    // scale by 2, so it does not come from inspecting the matrix.
    record.flags = uint16_t(kTexDimCube | (kTexGenCubeReflect << 4) | 0x100);
    record.matrix.SetScale(Vector3f(2, 2, 2));

    // Units 7 and 8 lie on either side of the limit for fixed-function transforms. Unit 7 yields a
    // texture call and then a transform call, unit 8 a texture call alone, which makes the three
    // calls counted below.
    BindTextureOnRealDevice(7, 3, record);
    BindTextureOnRealDevice(8, 8, record);

    EXPECT_TRUE(client.calls.empty());
    ASSERT_EQ(worker.calls.size(), 3u);
    const RecordingGfxDevice::Call& texture = worker.calls[0];
    EXPECT_EQ(texture.name, "SetTexture");
    EXPECT_EQ(texture.ints[0], kShaderFragment);
    EXPECT_EQ(texture.ints[1], 7);
    EXPECT_EQ(texture.ints[2], 3);
    EXPECT_EQ(texture.ints[3], 42);
    EXPECT_EQ(texture.ints[4], kTexDimCube);
    EXPECT_EQ(texture.value, -0.5f);

    const RecordingGfxDevice::Call& transform = worker.calls[1];
    EXPECT_EQ(transform.name, "SetTextureTransform");
    EXPECT_EQ(transform.ints[0], 7);
    EXPECT_EQ(transform.ints[1], kTexDimCube);
    EXPECT_EQ(transform.ints[2], kTexGenCubeReflect);
    EXPECT_EQ(transform.ints[3], 1);
    EXPECT_EQ(transform.matrix.Get(0, 0), 2.0f);

    // Unit 8 has no fixed-function transform.
    EXPECT_EQ(worker.calls[2].name, "SetTexture");
    EXPECT_EQ(worker.calls[2].ints[1], 8);
}

TEST_F(GfxDeviceSlotsTest, BindTextureWithoutDeviceDoesNothing)
{
    // Both slots are empty here, so the lookup of the real device has no main device to fall back
    // to.
    TexturePropertyRecord record;
    BindTextureOnRealDevice(0, 0, record); // must not crash
    EXPECT_EQ(GetRealGfxDevice(), nullptr);
}
} // namespace gfxdeviceslotstests
