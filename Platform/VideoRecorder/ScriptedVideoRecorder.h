#pragma once
// ScriptedVideoRecorder: a recorder whose support a test sets, that keeps the recording and paused
// states the calls lead to, and that records every call in order ("Start", "Pause",
// "SetMetadata key=value", ...). Installs itself while it lives.
#include <string>
#include <vector>

#include "Platform/VideoRecorder/VideoRecorder.h"

namespace videorecorder
{
class ScriptedVideoRecorder final : public VideoRecorder
{
public:
    explicit ScriptedVideoRecorder(bool supported = true);
    ~ScriptedVideoRecorder() override;
    ScriptedVideoRecorder(const ScriptedVideoRecorder&) = delete;
    ScriptedVideoRecorder& operator=(const ScriptedVideoRecorder&) = delete;

    bool IsSupported() override { return m_Supported; }
    bool IsRecording() override { return m_Recording; }
    bool IsPaused() override { return m_Paused; }
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void SetMetadata(const std::string& key, const std::string& value) override;
    void PlayLastRecording() override { m_Calls.push_back("PlayLastRecording"); }
    void ShowOwnView() override { m_Calls.push_back("ShowOwnView"); }
    // Kept, not recorded as a call: the game gives its words before each replay.
    void SetReplayWords(ReplayWords words) override { m_Words = std::move(words); }
    void SetCaptureSettings(int framesPerSecond, int reducedSize) override
    {
        m_Calls.push_back("SetCaptureSettings " + std::to_string(framesPerSecond) + " " + std::to_string(reducedSize));
    }

    // The calls that change something, in order (the state queries are not recorded).
    const std::vector<std::string>& Calls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    // The last value set under the key, or empty.
    std::string Metadata(const std::string& key) const;
    const ReplayWords& Words() const { return m_Words; }

private:
    bool m_Supported;
    bool m_Recording = false;
    bool m_Paused = false;
    std::vector<std::string> m_Calls;
    std::vector<std::pair<std::string, std::string>> m_Metadata;
    ReplayWords m_Words;
};
}  // namespace videorecorder
