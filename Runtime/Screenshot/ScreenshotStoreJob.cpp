/*
 * Turns a captured image into a PNG file away from the calling thread. StartScreenshotStore joins
 * the store before, then passes the job to RunStoreJob, which calls StoreScreenshot and frees the
 * job. Both it and WaitForScreenshotStore join the same static thread.
 */
#include "Runtime/Screenshot/ScreenshotStoreJob.h"

#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Screenshot/Screenshot.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/PNGEncoding.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace screenshotstorejob_detail
{
// Passed with the thread and stored only.
constexpr int kStoreThreadProcessor = -1;

// Lives for the whole program; joined before every new store and at shut-down.
Thread& StoreThread()
{
    static Thread thread;
    return thread;
}

void* RunStoreJob(void* userData)
{
    std::unique_ptr<ScreenshotStoreJob> job(static_cast<ScreenshotStoreJob*>(userData));
    StoreScreenshot(*job);
    return nullptr;
}
}  // namespace screenshotstorejob_detail

using namespace screenshotstorejob_detail;

bool StoreScreenshot(const ScreenshotStoreJob& job)
{
    std::vector<uint8_t> png;
    bool stored = false;
    if (job.image != nullptr && job.image->HasPixels())
    {
        // The RGB24 copy carries no alpha, so the PNG has none either.
        OwnedImageBuffer rgb(job.image->GetWidth(), job.image->GetHeight(), kTexFormatRGB24);
        rgb.BlitFrom(*job.image, kBlitNone);
        // A failed encoding stops here, before the file is touched.
        stored = ConvertImageToPNG(rgb, png) && ReplaceWholeFile(png.data(), png.size(), job.fileName);
    }
    if (!stored)
        ErrorString("Failed to store screen shot");
    return stored;
}

void StartScreenshotStore(std::unique_ptr<ScreenshotStoreJob> job)
{
    Thread& thread = StoreThread();
    thread.WaitForExit();
    // The job crosses as a raw pointer. RunStoreJob puts it back into a unique_ptr on either path,
    // so it is freed exactly once.
    ScreenshotStoreJob* handedOver = job.release();
    if (!thread.Run(RunStoreJob, handedOver, 0, kStoreThreadProcessor))
        RunStoreJob(handedOver);
}

void WaitForScreenshotStore()
{
    StoreThread().WaitForExit();
}
