#pragma once
// A first-in first-out list.

#include <deque>
#include <optional>

namespace svc {

template <class Element>
class Queue
{
public:
    void push(Element element) { m_elements.push_back(std::move(element)); }
    // The first element; none when empty.
    std::optional<Element> top() const
    {
        if (m_elements.empty())
            return std::nullopt;
        return m_elements.front();
    }
    // Removes the first element and returns it; none, and no change, when empty.
    std::optional<Element> pop()
    {
        if (m_elements.empty())
            return std::nullopt;
        Element first = std::move(m_elements.front());
        m_elements.pop_front();
        return first;
    }
    bool empty() const { return m_elements.empty(); }
    size_t size() const { return m_elements.size(); }
    void clear() { m_elements.clear(); }

private:
    std::deque<Element> m_elements;
};

}
