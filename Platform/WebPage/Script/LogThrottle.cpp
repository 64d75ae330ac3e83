/*
 * Holds lines back by two counts, repeats of the last written line and lines past the frame's
 * allowance. Both counts go out just before the next line that gets through.
 */
#include "Platform/WebPage/Script/LogThrottle.h"

#include "Platform/WebPage/PageLog.h"

namespace webpage
{
LogThrottle::LogThrottle(int linesPerFrame, size_t maxLineBytes)
    : m_LinesPerFrame(linesPerFrame), m_MaxLineBytes(maxLineBytes)
{
}

void LogThrottle::WriteHeldCounts(const std::string& prefix)
{
    if (m_Repeats > 0)
        PageLog(prefix + ": (the line before " + std::to_string(m_Repeats) + " more times)");
    if (m_Held > 0)
        PageLog(prefix + ": (" + std::to_string(m_Held) + " more lines not written)");
    m_Repeats = 0;
    m_Held = 0;
}

void LogThrottle::Write(const std::string& prefix, const std::string& line, double frameTime)
{
    const std::string cut = line.size() <= m_MaxLineBytes
                                ? line
                                : line.substr(0, m_MaxLineBytes) + " [cut: " + std::to_string(line.size()) + " bytes]";
    if (!m_HasFrame || frameTime != m_Frame)
    {
        m_HasFrame = true;
        m_Frame = frameTime;
        m_Written = 0;
    }
    // Once a line is held, m_Last is no longer the line before, so an equal line is not a repeat.
    if (cut == m_Last && m_Held == 0)
    {
        ++m_Repeats;
        return;
    }
    if (m_Written >= m_LinesPerFrame)
    {
        ++m_Held;
        return;
    }
    // The counts speak of earlier lines, so they go first.
    WriteHeldCounts(prefix);
    PageLog(prefix + cut);
    m_Last = cut;
    ++m_Written;
}
}  // namespace webpage
