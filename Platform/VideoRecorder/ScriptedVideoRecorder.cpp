/*
 * Stands in for a real recorder by moving two flags and a call list, with no frames or files
 * involved; the constructor and destructor swap it in and out as the global recorder.
 */
#include "Platform/VideoRecorder/ScriptedVideoRecorder.h"

namespace videorecorder
{
ScriptedVideoRecorder::ScriptedVideoRecorder(bool supported) : m_Supported(supported) { SetVideoRecorder(this); }

ScriptedVideoRecorder::~ScriptedVideoRecorder()
{
    // Another recorder may have been installed since; that one is left alone.
    if (&GetVideoRecorder() == this)
        SetVideoRecorder(nullptr);
}

void ScriptedVideoRecorder::Start()
{
    m_Calls.push_back("Start");
    // The call is listed even when unsupported, but the state stays.
    if (!m_Supported)
        return;
    m_Recording = true;
    m_Paused = false;
}

void ScriptedVideoRecorder::Stop()
{
    m_Calls.push_back("Stop");
    m_Recording = false;
    m_Paused = false;
}

void ScriptedVideoRecorder::Pause()
{
    m_Calls.push_back("Pause");
    // Without a recording no paused state arises, so a following Resume starts nothing.
    if (m_Recording)
    {
        m_Recording = false;
        m_Paused = true;
    }
}

void ScriptedVideoRecorder::Resume()
{
    m_Calls.push_back("Resume");
    if (m_Paused)
    {
        m_Paused = false;
        m_Recording = true;
    }
}

void ScriptedVideoRecorder::SetMetadata(const std::string& key, const std::string& value)
{
    m_Calls.push_back("SetMetadata " + key + "=" + value);
    // A repeated key keeps its first place and takes the new value.
    for (auto& [k, v] : m_Metadata)
        if (k == key)
        {
            v = value;
            return;
        }
    m_Metadata.emplace_back(key, value);
}

std::string ScriptedVideoRecorder::Metadata(const std::string& key) const
{
    for (const auto& [k, v] : m_Metadata)
        if (k == key)
            return v;
    return {};
}
}  // namespace videorecorder
