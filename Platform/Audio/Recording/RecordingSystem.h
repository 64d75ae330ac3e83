#pragma once
// The recording audio kit for tests: every call is logged as "name(arguments)" in call order and
// answered from a script. Results default to success; FailNext queues a result for a call's next
// use. Output values come from SetAnswer ("getNumDrivers.count", "getDSPClock.low", ...), 0 when
// none is set; every created or played object gets a fresh handle. The callbacks and the last sound
// and effect descriptions handed over are kept for the test to call or read.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Platform/Audio/System.h"

namespace audiokit
{
class RecordingSystem final : public System
{
public:
    RecordingSystem() = default;
    // Logs into `log`, which outlives the kit (for code that releases the kit it was given).
    explicit RecordingSystem(std::vector<std::string>* log) : m_Log(log) {}

    const std::vector<std::string>& Calls() const { return *m_Log; }
    // The logged calls whose name is `name`, in order.
    std::vector<std::string> CallsTo(const std::string& name) const;
    void ClearCalls() { m_Log->clear(); }
    void FailNext(const std::string& name, Result result) { m_Failures[name].push_back(result); }
    void SetAnswer(const std::string& key, double value) { m_Answers[key] = value; }

    SystemCallback GetSystemCallback() const { return m_SystemCallback; }
    RolloffCallback GetRolloffCallback() const { return m_RolloffCallback; }
    const PlatformDriverData& GetDriverData() const { return m_DriverData; }
    const CreateSoundInfo& GetLastSoundInfo() const { return m_LastSoundInfo; }
    const DSPDescription& GetLastDSPDescription() const { return m_LastDSPDescription; }

    #include "Platform/Audio/SystemCalls.inc"

private:
    Result Record(const char* name, const std::string& arguments);
    template <class T>
    T Answer(const std::string& key) const
    {
        const auto it = m_Answers.find(key);
        return it == m_Answers.end() ? T() : static_cast<T>(it->second);
    }
    uint64_t NextHandle() { return ++m_LastHandle; }

    std::vector<std::string> m_Calls;
    std::vector<std::string>* m_Log = &m_Calls;
    std::map<std::string, std::deque<Result>> m_Failures;
    std::map<std::string, double> m_Answers;
    std::map<Channel, void*> m_UserData;
    uint64_t m_LastHandle = 0;
    SystemCallback m_SystemCallback = nullptr;
    RolloffCallback m_RolloffCallback = nullptr;
    PlatformDriverData m_DriverData;
    CreateSoundInfo m_LastSoundInfo;
    DSPDescription m_LastDSPDescription;
};
}  // namespace audiokit
