#pragma once
// The control IDs of one behaviour (or GUI window): turns the hints that GUI
// code asks for, in order, into IDs that stay the same from event to event,
// and records what Tab navigation needs. Main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Rectf.h"

struct ControlIDRecord
{
    int32_t hint;
    int32_t id;
    bool keyboardFocusable;
    // (-1, -1, -1, -1) until a control stores its rectangle.
    Rectf rect;
};

class ControlIDList
{
public:
    enum SearchState
    {
        kKeyboardControlNotMet = 1,
        kKeyboardControlJustMet = 2,
        kNextControlRecorded = 3,
    };

    // At the start of every GUI call: matching starts over and the navigation record is cleared.
    void BeginOnGUI();

    // The index of the record that matches the hint from the current position on, appending a
    // record with a new ID from nextID when none does (or the match holds ID 0).
    size_t FindOrAdd(int32_t hint, bool keyboardFocusable, int32_t& nextID);

    std::vector<ControlIDRecord>& GetRecords() { return m_Records; }
    const std::vector<ControlIDRecord>& GetRecords() const { return m_Records; }

    int32_t searchState = kKeyboardControlNotMet;
    int32_t firstKeyControl = -1;
    int32_t lastKeyControl = -1;
    int32_t previousKeyControl = -1;
    int32_t nextKeyControl = -1;
    bool hasKeyboardControl = false;

private:
    std::vector<ControlIDRecord> m_Records;
    size_t m_Position = 0;
};
