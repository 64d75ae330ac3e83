/*
 * Gives each event its own heap copy of the command name, so copying, assigning and destroying
 * events never share or double-free it. DuplicateName makes the copy, null standing for no
 * command, and each replacement frees the old array with delete[].
 */
#include "Runtime/Utilities/InputEvent.h"

#include <cstring>

namespace inputevent_detail
{
char* DuplicateName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t size = std::strlen(name) + 1;
    char* copy = new char[size];
    std::memcpy(copy, name, size);
    return copy;
}
}  // namespace inputevent_detail

using namespace inputevent_detail;

InputEvent::InputEvent(const InputEvent& other)
    : m_Type(other.m_Type), mousePosition(other.mousePosition), delta(other.delta), button(other.button), modifiers(other.modifiers),
      pressure(other.pressure), clickCount(other.clickCount), character(other.character), keyCode(other.keyCode),
      m_CommandName(DuplicateName(other.m_CommandName))
{
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    // Duplicated before anything changes, so a throwing new leaves this event as it was.
    char* name = DuplicateName(other.m_CommandName);
    delete[] m_CommandName;
    m_CommandName = name;
    m_Type = other.m_Type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    return *this;
}

InputEvent::~InputEvent() { delete[] m_CommandName; }

void InputEvent::SetCommandName(const char* name)
{
    // Copying first keeps a name that points into the current one readable.
    char* copy = DuplicateName(name);
    delete[] m_CommandName;
    m_CommandName = copy;
}
