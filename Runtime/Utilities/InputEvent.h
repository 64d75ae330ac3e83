#pragma once
// The native record behind a script-level GUI event (mouse, keyboard, repaint,
// layout, commands). The immediate-mode GUI keeps its event queue as these.

#include <cstdint>

#include "Runtime/Math/Vector2f.h"

class InputEvent
{
public:
    enum
    {
        kInitialType = 11,
        kUsedType = 12,
    };

    InputEvent() = default;
    // The copy owns a duplicate of the command name.
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Stored sign-extended in 64 bits; read back as the low 32 bits.
    void SetType(int32_t type) { m_Type = type; }
    int32_t GetType() const { return static_cast<int32_t>(m_Type); }
    void Use() { m_Type = kUsedType; }

    // Null when the event carries no command.
    const char* GetCommandName() const { return m_CommandName; }
    // Copies the name; null clears it.
    void SetCommandName(const char* name);

private:
    // Kept first, in the record's field order.
    int64_t m_Type = kInitialType;

public:
    Vector2f mousePosition{0.0f, 0.0f};
    Vector2f delta{0.0f, 0.0f};
    int32_t button = 0;
    int32_t modifiers = 0;
    float pressure = 0.0f;
    int32_t clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;

private:
    char* m_CommandName = nullptr;
};
