// The hand-over of textures read on the loading thread to the main thread,
// which uploads them in batches during its preload steps. While a batch of more
// than 512 KiB uploads, the main thread keeps the queue locked, so the loading
// thread waits on its next append instead of racing ahead.

#include <algorithm>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Textures/Texture2D.h"

namespace texture2duploadqueue_detail
{
constexpr int kKeepLockedAboveBytes = 524288;
constexpr double kPauseAfterAppendSeconds = 0.001;

struct UploadQueue
{
    Mutex mutex;
    // Not yet in the object table while the loading thread hands them over.
    std::vector<Texture2D*> textures;
};

UploadQueue& Queue()
{
    static UploadQueue queue;
    return queue;
}
}

using namespace texture2duploadqueue_detail;

void Texture2D::AwakeFromLoadThreaded()
{
    Texture::AwakeFromLoadThreaded();
    UploadQueue& queue = Queue();
    queue.mutex.Lock();
    queue.textures.push_back(this);
    queue.mutex.Unlock();
    Thread::Sleep(kPauseAfterAppendSeconds);
}

size_t Texture2D::GetUploadQueueSize()
{
    UploadQueue& queue = Queue();
    Mutex::AutoLock lock(queue.mutex);
    return queue.textures.size();
}

void Texture2D::UploadQueuedTextures()
{
    UploadQueue& queue = Queue();
    queue.mutex.Lock();
    std::vector<Texture2D*> textures;
    textures.swap(queue.textures);
    int64_t totalBytes = 0;
    for (Texture2D* texture : textures)
        totalBytes += texture->GetCompleteImageSize();
    bool locked = true;
    if (totalBytes <= kKeepLockedAboveBytes)
    {
        queue.mutex.Unlock();
        locked = false;
    }
    for (Texture2D* texture : textures)
        if (texture->GetRawImageData() != nullptr)
            texture->UploadTexture(false);
    if (locked)
        queue.mutex.Unlock();
}

void Texture2D::RemoveFromUploadQueue()
{
    UploadQueue& queue = Queue();
    Mutex::AutoLock lock(queue.mutex);
    std::erase(queue.textures, this);
}
