/*
 * Gathers a transfer's bytes in one growing buffer and tells the main run loop that something
 * changed. DeclareLength, Append and End each update the bytes or the progress under one mutex and
 * call Changed after letting it go; readers take the same mutex, so what they get is consistent.
 * Once End has been called, later calls from the transfer's side change nothing.
 */
#include "Platform/Media/ArrivingSource.h"

#include <algorithm>
#include <cstring>

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace media
{
struct ArrivingSource::Notice
{
    std::atomic<bool> pending{false};
    // Main thread.
    std::function<void()> handler;
};

ArrivingSource::ArrivingSource(std::string name)
    : MediaSource(std::move(name)), m_Loop(uikit::GetMainRunLoop()), m_Notice(std::make_shared<Notice>())
{
}

ArrivingSource::~ArrivingSource() = default;

uint64_t ArrivingSource::Size() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Progress.lengthDeclared ? m_Progress.length : m_Bytes.size();
}

bool ArrivingSource::Read(uint64_t offset, size_t size, uint8_t* out) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Subtracting avoids a sum that could wrap: with 100 bytes here, offset 90 and size 20 fail
    // because 20 > 10.
    if (offset > m_Bytes.size() || size > m_Bytes.size() - offset)
        return false;
    if (size > 0)
        std::memcpy(out, m_Bytes.data() + offset, size);
    return true;
}

void ArrivingSource::DeclareLength(uint64_t length)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The first length stands. One below the bytes already held is ignored, which keeps the
        // subtraction in Append from wrapping.
        if (m_Progress.lengthDeclared || m_Progress.ended || length < m_Bytes.size())
            return;
        m_Progress.lengthDeclared = true;
        m_Progress.length = length;
    }
    Changed();
}

void ArrivingSource::Append(const uint8_t* data, size_t size)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Progress.ended)
            return;
        if (m_Progress.lengthDeclared)
            size = size_t(std::min<uint64_t>(size, m_Progress.length - m_Bytes.size()));
        m_Bytes.insert(m_Bytes.end(), data, data + size);
        m_Progress.arrived = m_Bytes.size();
    }
    Changed();
}

void ArrivingSource::End(const std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Progress.ended)
            return;
        m_Progress.ended = true;
        m_Progress.error = error;
        // A transfer that stops short without an error gets one here, so Whole() stays false.
        if (error.empty() && m_Progress.lengthDeclared && m_Bytes.size() < m_Progress.length)
            m_Progress.error = "the transfer ended after " + std::to_string(m_Bytes.size()) + " of its " +
                               std::to_string(m_Progress.length) + " bytes";
    }
    Changed();
}

ArrivingSource::Progress ArrivingSource::GetProgress() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Progress;
}

void ArrivingSource::SetChangeHandler(std::function<void()> handler) { m_Notice->handler = std::move(handler); }

void ArrivingSource::Changed()
{
    if (m_Loop == nullptr || m_Notice->pending.exchange(true))
        return;
    // The posted call may outlive the source; it then finds no notice and does nothing.
    const std::weak_ptr<Notice> notice = m_Notice;
    m_Loop->Post([notice]() {
        const std::shared_ptr<Notice> living = notice.lock();
        if (living == nullptr)
            return;
        // Cleared before the handler runs, so a change during the handler posts again and is not
        // lost.
        living->pending.store(false);
        if (living->handler)
        {
            // A copy, because the handler may set another handler while it runs.
            const std::function<void()> handler = living->handler;
            handler();
        }
    });
}
}  // namespace media
