/*
 * Serves the audio kit's file callbacks from the bytes a web request has received so far. Open
 * turns the name pointer back into the request and allocates a FileHandle, in which Read and Seek
 * keep the read position and which Close frees. Open, Read and Seek hold the partial-data lock
 * while they look at the request's size or data, so the size they check and the bytes they copy
 * belong together.
 */
#include "Runtime/Audio/AudioClipWebFile.h"

#include <cmath>
#include <cstring>

#include "Runtime/WebRequest/WWW.h"

namespace audioclipwebfile
{
namespace
{
struct FileHandle
{
    WWW* request = nullptr;
    size_t position = 0;
    size_t expectedSize = 0;
};

// Holds the request's partial-data lock for its scope.
class PartialDataLock
{
public:
    explicit PartialDataLock(WWW& request) : m_Request(request) { m_Request.LockPartialData(); }
    ~PartialDataLock() { m_Request.UnlockPartialData(); }
    PartialDataLock(const PartialDataLock&) = delete;
    PartialDataLock& operator=(const PartialDataLock&) = delete;

private:
    WWW& m_Request;
};

// Expected size from what arrived and the progress; 0 while no estimate is possible.
size_t ExpectedSize(WWW& request, size_t arrived)
{
    if (request.IsDownloadingDone())
        return arrived;
    const float progress = request.GetProgress();
    // Written as a negated comparison so that NaN fails it too; zero or negative progress would
    // make the division below meaningless.
    if (!(progress > 0.0f) || !std::isfinite(progress))
        return 0;
    // For example, 250 bytes at progress 0.25 give 1000. Progress above 1 counts as 1, so the
    // division never shrinks the arrived size, and the result is capped at the largest 32-bit
    // value because Open reports it as unsigned.
    const double estimate = double(arrived) / double(progress > 1.0f ? 1.0f : progress);
    return estimate >= 4294967295.0 ? size_t(4294967295u) : size_t(estimate);
}
}  // namespace

audiokit::Result Open(const char* name, unsigned* fileSize, void** handle, void** userData)
{
    if (name == nullptr || fileSize == nullptr || handle == nullptr || userData == nullptr)
        return audiokit::kErrInvalidParam;
    WWW& request = *const_cast<WWW*>(reinterpret_cast<const WWW*>(name));
    PartialDataLock lock(request);
    const size_t arrived = request.GetPartialSize();
    const size_t expected = arrived > 0 ? ExpectedSize(request, arrived) : 0;
    if (expected == 0)
        return audiokit::kErrNotReady;
    auto* file = new FileHandle{&request, 0, expected};
    *fileSize = unsigned(expected);
    *handle = file;
    *userData = &request;
    return audiokit::kOk;
}

audiokit::Result Close(void* handle, void*)
{
    if (handle == nullptr)
        return audiokit::kErrInvalidParam;
    delete static_cast<FileHandle*>(handle);
    return audiokit::kOk;
}

audiokit::Result Read(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void*)
{
    if (handle == nullptr || bytesRead == nullptr || (buffer == nullptr && sizeBytes > 0))
        return audiokit::kErrInvalidParam;
    FileHandle& file = *static_cast<FileHandle*>(handle);
    PartialDataLock lock(*file.request);
    *bytesRead = 0;
    const size_t arrived = file.request->GetPartialSize();
    if (file.position > arrived)
        return audiokit::kErrNotReady;
    // With 100 bytes arrived, position 80 and a request for 50, count is 20: those bytes are
    // copied, position becomes 100 and the result is kErrFileEof.
    const size_t count = arrived - file.position < sizeBytes ? arrived - file.position : sizeBytes;
    if (count > 0)
        std::memcpy(buffer, file.request->GetPartialData() + file.position, count);
    file.position += count;
    *bytesRead = unsigned(count);
    return count < sizeBytes ? audiokit::kErrFileEof : audiokit::kOk;
}

audiokit::Result Seek(void* handle, unsigned position, void*)
{
    if (handle == nullptr)
        return audiokit::kErrInvalidParam;
    FileHandle& file = *static_cast<FileHandle*>(handle);
    PartialDataLock lock(*file.request);
    // Seeking exactly to the end of the arrived bytes is allowed; a refused seek leaves position
    // unchanged.
    if (position > file.request->GetPartialSize() || position > file.expectedSize)
        return audiokit::kErrCouldNotSeek;
    file.position = position;
    return audiokit::kOk;
}

void Install(audiokit::CreateSoundInfo& info)
{
    info.fileOpen = Open;
    info.fileClose = Close;
    info.fileRead = Read;
    info.fileSeek = Seek;
}
}  // namespace audioclipwebfile
