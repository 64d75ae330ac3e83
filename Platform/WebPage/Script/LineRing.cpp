/*
 * Cuts a long line first, then drops lines from the front until the new one fits both budgets.
 */
#include "Platform/WebPage/Script/LineRing.h"

#include <algorithm>

namespace webpage
{
// The floor leaves room for the cut note: at 64 bytes a 100-byte line keeps 8 plus 17.
LineRing::LineRing(size_t maxBytes, size_t maxLines) : m_MaxBytes(std::max<size_t>(maxBytes, 64)), m_MaxLines(std::max<size_t>(maxLines, 1)) {}

void LineRing::Add(const std::string& line)
{
    const size_t maxLine = m_MaxBytes / 8;
    std::string kept = line.size() <= maxLine ? line : line.substr(0, maxLine) + " [cut: " + std::to_string(line.size()) + " bytes]";
    while (!m_Lines.empty() && (m_Lines.size() >= m_MaxLines || m_Bytes + kept.size() > m_MaxBytes))
    {
        m_Bytes -= m_Lines.front().size();
        m_Lines.pop_front();
        ++m_Dropped;
    }
    m_Bytes += kept.size();
    m_Lines.push_back(std::move(kept));
}
}  // namespace webpage
