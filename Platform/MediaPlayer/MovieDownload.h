#pragma once
// The bytes of a movie at an http or https address, fetched on a thread of their own within a
// size budget; the result reaches the main run loop. Credentials in the address are not sent and
// redirects are not followed. The download ends (its thread joined) when the object goes; a result
// that arrives after that is dropped.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace mediaplayer
{
struct DownloadResult
{
    bool ok = false;
    // For a failure: whether the server could not be reached at all (else it answered badly).
    bool unreachable = false;
    std::string error;
    std::vector<uint8_t> bytes;
};

class MovieDownload
{
public:
    // A movie larger than this is refused.
    static constexpr size_t kMaxBytes = 64u << 20;

    static bool Takes(const std::string& url);
    MovieDownload(const std::string& url, std::function<void(DownloadResult)> done);
    ~MovieDownload();
    MovieDownload(const MovieDownload&) = delete;
    MovieDownload& operator=(const MovieDownload&) = delete;

private:
    struct Shared;
    std::shared_ptr<Shared> m_Shared;
    std::thread m_Thread;
};
}  // namespace mediaplayer
