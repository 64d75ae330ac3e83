#pragma once
// One http or https body fetched on a thread of its own and handed over piece by piece as it
// arrives (a video that plays while it comes). The page fetcher's rules hold, through the same
// transfer set-up (PageTransfer.h): the address passes the origin's check as one the web named (no
// local file, no other scheme), a user name and password written in the URL are never sent, a
// redirect is followed only within the URL's origin (its scheme, host and port) and never across
// it, and the body has a budget (a declared length
// over it fails before any byte is taken, a body that grows past it fails there). A server that
// sends nothing for the stall time, or a connection that breaks before the body's end, fails the
// fetch. The receiver hears everything on the fetch's thread; the fetch stops at once, its thread
// joined, when the object goes, and the receiver hears nothing after that.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace webpage
{
namespace progressivefetch
{
struct Stop;
}

struct ProgressiveLimits
{
    uint64_t maxBodyBytes = 64u << 20;
    long connectSeconds = 15;
    long stallSeconds = 10;
    int maxRedirects = 5;
};

class ProgressiveReceiver
{
public:
    virtual ~ProgressiveReceiver() = default;
    // The body's declared length, before its first bytes; not called when the answer gives none.
    virtual void BodyLength(uint64_t length) = 0;
    virtual void BodyBytes(const uint8_t* data, size_t size) = 0;
    // Last: an empty error when the whole body came.
    virtual void Ended(const std::string& error) = 0;
};

class ProgressiveFetch
{
public:
    ProgressiveFetch(const std::string& url, const ProgressiveLimits& limits, std::shared_ptr<ProgressiveReceiver> receiver);
    ~ProgressiveFetch();
    ProgressiveFetch(const ProgressiveFetch&) = delete;
    ProgressiveFetch& operator=(const ProgressiveFetch&) = delete;

private:
    std::unique_ptr<progressivefetch::Stop> m_Stop;
    std::thread m_Thread;
};
}  // namespace webpage
