// The hand-over of textures read on the loading thread: the next preload step
// uploads them, and a batch above 512 KiB keeps the queue locked while it
// uploads, so that the loading thread's next append waits.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "Runtime/Assets/BackgroundLoadingServices.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/TempDirectory.h"

namespace texturetest
{
// A one-shot event a thread waits on with a timeout.
class Event
{
public:
    // The flag changes under the mutex and is never cleared, so a thread that starts waiting after
    // the event was set still sees it and returns at once.
    void Set()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Set = true;
        m_Changed.notify_all();
    }
    // Returns true once the event is set and false when the timeout runs out first. The predicate
    // is tested before sleeping and after each wake-up, so a spurious wake-up can't pass for the
    // event.
    bool Wait(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, timeout, [&] { return m_Set; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Set = false;
};

// During the first upload after it is armed it lets a fake loading thread append a texture and
// notes whether the append got through while the upload was still running.
class AppendDuringUploadDevice : public RecordingGfxDevice
{
public:
    // Records the call first, so the armed upload is counted like any other. The wait at the end
    // runs inside the upload call, on the uploading thread: if that thread holds the queue's lock,
    // the append can't finish and the wait times out.
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override
    {
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                            uploadFlags, skipMipLevels, usageMode, colorSpace);
        if (appendDuringUpload == nullptr)
            return;
        // Disarms before the thread starts, so that later uploads of the same batch return early.
        // Assigning a second thread to a loader that is still joinable would terminate the
        // process.
        Texture2D* appending = std::exchange(appendDuringUpload, nullptr);
        loader = std::thread(
            [this, appending]
            {
                appending->AwakeFromLoadThreaded();
                appended.Set();
            });
        // True only if the append finished within waitForAppend, that is, before this upload
        // returned.
        appendedWhileUploading = appended.Wait(waitForAppend);
    }

    Texture2D* appendDuringUpload = nullptr;
    // An upper bound, not a fixed delay: the wait ends as soon as the append gets through.
    std::chrono::milliseconds waitForAppend{0};
    // Has to be joined before the device is destroyed, because the thread uses the appended event.
    std::thread loader;
    Event appended;
    bool appendedWhileUploading = false;
};

// Runs the texture tests on the appending device in place of the base fixture's one. The base
// helpers Count and CountFor read the base device, so the tests here ask m_AppendingDevice for its
// calls.
class UploadQueue : public TextureTest
{
protected:
    void SetUp() override
    {
        // The base call installs its own device, so it has to come before the replacement.
        TextureTest::SetUp();
        SetGfxDevice(&m_AppendingDevice);
    }
    void TearDown() override
    {
        // The loader may still be appending, so it is joined before the queue is emptied. The
        // queue is emptied while the device is installed and the textures exist; the base TearDown
        // then destroys them and removes the device.
        if (m_AppendingDevice.loader.joinable())
            m_AppendingDevice.loader.join();
        Texture2D::UploadQueuedTextures();
        TextureTest::TearDown();
    }

    // Alpha8 textures without mip maps: one byte a pixel.
    std::vector<Texture2D*> Textures(int count, int width, int height)
    {
        std::vector<Texture2D*> textures;
        for (int i = 0; i < count; ++i)
        {
            Texture2D* texture = Make<Texture2D>();
            // Flags 0 mean no mip maps, and a native texture of 0 makes InitTexture allocate
            // pixels, so each texture holds width times height bytes to upload.
            EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1, 0));
            textures.push_back(texture);
        }
        return textures;
    }

    AppendDuringUploadDevice m_AppendingDevice;
};

TEST_F(UploadQueue, QueuedTexturesUploadInTheNextPreloadStep)
{
    // 3 textures of 64 bytes make 192 bytes, far below the 512 KiB limit.
    std::vector<Texture2D*> textures = Textures(3, 8, 8);
    std::thread loading([&] { for (Texture2D* texture : textures) texture->AwakeFromLoadThreaded(); });
    // Joining first makes the queue size below certain: all three appends are done.
    loading.join();
    EXPECT_EQ(Texture2D::GetUploadQueueSize(), 3u);
    EXPECT_FALSE(textures[0]->IsUploaded());
    Texture2D::UploadQueuedTextures();
    EXPECT_EQ(Texture2D::GetUploadQueueSize(), 0u);
    EXPECT_EQ(m_AppendingDevice.CallsNamed("UploadTexture2D").size(), 3u);
    for (Texture2D* texture : textures)
        EXPECT_TRUE(texture->IsUploaded());

    // A texture destroyed before the step leaves the queue.
    Texture2D* gone = Textures(1, 8, 8)[0];
    gone->AwakeFromLoadThreaded();
    // Without this, TearDown would try to destroy the object a second time.
    Forget(gone);
    DestroySingleObject(gone);
    // The destructor takes the texture out of the queue, so the next step never meets a dead
    // pointer.
    EXPECT_EQ(Texture2D::GetUploadQueueSize(), 0u);
}

TEST_F(UploadQueue, ABatchAboveHalfAMegabyteKeepsTheQueueLockedWhileItUploads)
{
    // 2 x 512 x 513 = 525312 bytes, 1024 more than the 524288 of 512 KiB. One extra row per
    // texture is enough to cross the limit.
    for (Texture2D* texture : Textures(2, 512, 513))
        texture->AwakeFromLoadThreaded();
    m_AppendingDevice.appendDuringUpload = Textures(1, 4, 4)[0];
    // This time passes in full when the test succeeds, because the append can't get through, so it
    // is kept short.
    m_AppendingDevice.waitForAppend = std::chrono::milliseconds(100);
    Texture2D::UploadQueuedTextures();
    EXPECT_FALSE(m_AppendingDevice.appendedWhileUploading);
    // With the batch finished the lock is free, and the waiting append completes.
    ASSERT_TRUE(m_AppendingDevice.appended.Wait(std::chrono::seconds(10)));
    // The late texture isn't part of the batch that was uploading. It stays queued for the next
    // step, here the one in TearDown.
    EXPECT_EQ(Texture2D::GetUploadQueueSize(), 1u);
}

TEST_F(UploadQueue, ABatchOfExactlyHalfAMegabyteReleasesTheQueueFirst)
{
    // 2 x 512 x 512 = 524288 bytes, exactly 512 KiB: the limit itself still counts as a small
    // batch.
    for (Texture2D* texture : Textures(2, 512, 512))
        texture->AwakeFromLoadThreaded();
    m_AppendingDevice.appendDuringUpload = Textures(1, 4, 4)[0];
    // Generous, because a passing run leaves the wait as soon as the append is through; only a
    // failing run takes the whole time.
    m_AppendingDevice.waitForAppend = std::chrono::seconds(10);
    Texture2D::UploadQueuedTextures();
    EXPECT_TRUE(m_AppendingDevice.appendedWhileUploading);
    EXPECT_EQ(Texture2D::GetUploadQueueSize(), 1u);
}

TEST_F(UploadQueue, TexturesReadOnTheLoadingThreadUploadInThePreloadStep)
{
    // First, so that the objects made here take their IDs from it too.
    CreatePersistentManager();
    InstallTextureSystem();
    Texture2D* source = Make<Texture2D>();
    ASSERT_TRUE(source->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0));
    // An unreadable texture drops its pixels after the upload, which the null GetRawImageData
    // check below relies on.
    source->SetIsReadable(false);
    SerializedFileDescription file;
    for (int localID = 1; localID <= 2; ++localID)
    {
        SerializedObjectEntry entry;
        entry.localID = localID;
        entry.classID = entry.typeID = kTexture2DClassID;
        // Both entries carry the same data and differ only in their local ID.
        entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) { source->TransferWrite(transfer); });
        file.objects.push_back(entry);
    }
    testsupport::TempDirectory folder;
    const std::string path = folder.File("sharedassets0.assets");
    ASSERT_TRUE(WriteSerializedFile(file, path));

    std::vector<int32_t> ids;
    std::thread loading([&] { GetPersistentManager()->LoadFileThreaded(path, nullptr, ids, -1, false, nullptr); });
    loading.join();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(Texture2D::GetUploadQueueSize(), 2u);
    // Loading on the thread only queues the textures; nothing has reached the device yet.
    EXPECT_EQ(m_AppendingDevice.CallsNamed("UploadTexture2D").size(), 0u);

    // The preload step's texture uploads, then the integration of what the thread read.
    GetBackgroundLoadingServices()->UploadTexturesLoadedInBackground();
    EXPECT_EQ(Texture2D::GetUploadQueueSize(), 0u);
    EXPECT_EQ(m_AppendingDevice.CallsNamed("UploadTexture2D").size(), 2u);
    // Comes after the upload on purpose: AwakeFromLoad finds the textures already uploaded and
    // returns without sending them again.
    GetPersistentManager()->IntegrateAllThreadedObjects();
    for (int32_t id : ids)
    {
        Texture2D* loaded = static_cast<Texture2D*>(Object::IDToPointer(id));
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->IsUploaded());
        EXPECT_EQ(loaded->GetRawImageData(), nullptr);
        // These objects were not made through Make, so TearDown doesn't know them.
        DestroySingleObject(loaded);
    }
    // Awakened after their upload: not uploaded again.
    EXPECT_EQ(m_AppendingDevice.CallsNamed("UploadTexture2D").size(), 2u);
    UninstallTextureSystem();
    DestroyPersistentManager();
}
}
