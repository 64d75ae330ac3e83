#pragma once
// A platform request whose bytes, end and own error text the test delivers by
// hand, standing where the network request would.

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/WebRequest/WWW.h"

namespace testsupport
{
class ScriptedWWW : public WWW
{
public:
    ScriptedWWW(const std::string& url, const HeaderMap& headers, bool cached, int cacheVersion, uint32_t crc)
        : WWW(cached, cacheVersion, crc), m_Url(url), m_Headers(headers)
    {
    }

    // Appends the bytes, then feeds the stream download as a platform request does.
    void Deliver(const std::vector<uint8_t>& bytes, size_t from, size_t to, bool end)
    {
        {
            Mutex::AutoLock lock(m_Mutex);
            m_Data.insert(m_Data.end(), bytes.begin() + from, bytes.begin() + to);
        }
        if (end)
            m_Done = true;
        FeedWebStreamData(*this, end);
    }

    const uint8_t* GetData() override { return m_Data.empty() ? nullptr : m_Data.data(); }
    const uint8_t* GetPartialData() override { return GetData(); }
    size_t GetSize() override { return m_Data.size(); }
    size_t GetPartialSize() override { return m_Data.size(); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override { m_Mutex.Lock(); }
    void UnlockPartialData() override { m_Mutex.Unlock(); }
    void Cancel() override {}
    // 1 once done, 0 before unless the test sets what the download reports.
    float GetProgress() override { return m_Progress >= 0.0f ? m_Progress.load() : m_Done ? 1.0f : 0.0f; }
    void SetProgress(float progress) { m_Progress = progress; }
    bool TryLockPartialData() { return m_Mutex.TryLock(); }
    float GetUploadProgress() override { return 1.0f; }
    std::string GetUrl() override { return m_Url; }
    bool IsDownloadingDone() override { return m_Done; }
    void BlockUntilDone() override {}
    int GetType() override { return 1; }
    bool IsRequestDone() override { return m_Done; }

    const HeaderMap& GetHeaders() const { return m_Headers; }
    std::string m_PlatformError;

protected:
    std::string GetRequestError() override { return m_PlatformError; }

private:
    std::string m_Url;
    HeaderMap m_Headers;
    Mutex m_Mutex;
    std::vector<uint8_t> m_Data;
    std::atomic<bool> m_Done{false};
    std::atomic<float> m_Progress{-1.0f};
};

// Installs a factory that makes ScriptedWWW requests while an instance lives.
class ScriptedRequests
{
public:
    ScriptedRequests();
    ~ScriptedRequests();
    // WWW::Create, as the scripted type.
    ScriptedWWW* Create(const std::string& url, const WWW::HeaderMap& headers = {}, bool cached = false,
                        uint32_t crc = 0);
};
}  // namespace testsupport
