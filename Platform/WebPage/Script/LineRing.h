#pragma once
// The most recent lines of a page's console or errors, within a budget of
// bytes and lines: the oldest go first, and a line longer than an eighth of
// the budget is cut, so a page that writes without end holds no more than
// the budget.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace webpage
{
class LineRing
{
public:
    explicit LineRing(size_t maxBytes = 64u << 10, size_t maxLines = 512);

    void Add(const std::string& line);
    bool empty() const { return m_Lines.empty(); }
    size_t size() const { return m_Lines.size(); }
    const std::string& operator[](size_t index) const { return m_Lines[index]; }
    const std::string& back() const { return m_Lines.back(); }
    std::vector<std::string> Lines() const { return std::vector<std::string>(m_Lines.begin(), m_Lines.end()); }
    // The bytes of the lines kept.
    size_t Bytes() const { return m_Bytes; }
    // Lines that went to make room, since the ring was made.
    size_t Dropped() const { return m_Dropped; }

private:
    size_t m_MaxBytes;
    size_t m_MaxLines;
    std::deque<std::string> m_Lines;
    size_t m_Bytes = 0;
    size_t m_Dropped = 0;
};
}  // namespace webpage
