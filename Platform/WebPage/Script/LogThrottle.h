#pragma once
// The lines a page's scripts make the viewer's log hold, at a bounded rate: a
// line that repeats the one before is counted, not written again (the count
// is written when another line comes); past a number of lines in one frame of
// the player the rest of the frame's lines are counted, and the count is
// written with the next frame's first line. Every line is cut to a length.

#include <cstddef>
#include <string>

namespace webpage
{
class LogThrottle
{
public:
    explicit LogThrottle(int linesPerFrame = 20, size_t maxLineBytes = 1024);

    // Through PageLog as prefix + line, unless held back; prefix says whose line it is.
    void Write(const std::string& prefix, const std::string& line, double frameTime);

private:
    void WriteHeldCounts(const std::string& prefix);

    int m_LinesPerFrame;
    size_t m_MaxLineBytes;
    std::string m_Last;
    size_t m_Repeats = 0;
    bool m_HasFrame = false;
    double m_Frame = 0.0;
    int m_Written = 0;
    size_t m_Held = 0;
};
}  // namespace webpage
