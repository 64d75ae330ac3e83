#pragma once
// The bytes of a media file that arrive over time, as a transfer hands them over: a range reads only
// once all of it has arrived, and the file's size is the length the transfer declared (the bytes so
// far while none is declared). The transfer's side may be called from any thread; each change is
// told on the main run loop, several changes in a row as one (none without a run loop).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Media/MediaSource.h"

namespace uikit
{
class RunLoop;
}

namespace media
{
class ArrivingSource : public MediaSource
{
public:
    // The name goes into the log lines about the file: never a URL's credentials.
    explicit ArrivingSource(std::string name);
    ~ArrivingSource() override;

    uint64_t Size() const override;
    bool Read(uint64_t offset, size_t size, uint8_t* out) const override;

    // The transfer's side. Bytes past a declared length are not kept.
    void DeclareLength(uint64_t length);
    void Append(const uint8_t* data, size_t size);
    // The transfer is over: an empty error when every byte came.
    void End(const std::string& error);

    struct Progress
    {
        uint64_t arrived = 0;
        bool lengthDeclared = false;
        uint64_t length = 0;
        bool ended = false;
        std::string error;

        bool Whole() const { return ended && error.empty(); }
    };
    Progress GetProgress() const;

    // Main thread; null for none.
    void SetChangeHandler(std::function<void()> handler);

private:
    struct Notice;
    void Changed();

    mutable std::mutex m_Mutex;
    std::vector<uint8_t> m_Bytes;
    Progress m_Progress;
    uikit::RunLoop* m_Loop;
    std::shared_ptr<Notice> m_Notice;
};
}  // namespace media
