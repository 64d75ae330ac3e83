#pragma once
// The store thread of screenshots: it converts a captured image to 24-bit RGB,
// encodes it as PNG and writes the file. One store runs at a time.

#include <memory>
#include <string>

class OwnedImageBuffer;

struct ScreenshotStoreJob
{
    std::string fileName;
    std::unique_ptr<OwnedImageBuffer> image;
};

// Waits for the store before, then hands the job to the store thread. When the
// thread cannot start, the job runs on the calling thread.
void StartScreenshotStore(std::unique_ptr<ScreenshotStoreJob> job);
// Converts, encodes and writes; logs "Failed to store screen shot" on failure.
bool StoreScreenshot(const ScreenshotStoreJob& job);
