/*
 * Matches hints in call order against records kept from earlier passes; BeginOnGUI rewinds the
 * position but keeps the records.
 */
#include "Runtime/Utilities/ControlIDList.h"

void ControlIDList::BeginOnGUI()
{
    searchState = kKeyboardControlNotMet;
    m_Position = 0;
    firstKeyControl = lastKeyControl = previousKeyControl = nextKeyControl = -1;
    hasKeyboardControl = false;
}

size_t ControlIDList::FindOrAdd(int32_t hint, bool keyboardFocusable, int32_t& nextID)
{
    for (size_t index = m_Position; index < m_Records.size(); ++index)
    {
        if (m_Records[index].hint != hint)
            continue;
        m_Position = index + 1;
        if (m_Records[index].id != 0)
            return index;
        break;
    }
    m_Records.push_back({hint, nextID++, keyboardFocusable, Rectf(-1.0f, -1.0f, -1.0f, -1.0f)});
    // With the position at the end, later hints in this pass append too.
    m_Position = m_Records.size();
    return m_Records.size() - 1;
}
