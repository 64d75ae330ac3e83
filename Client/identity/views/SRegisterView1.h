#pragma once
// The first registration page: day, month and year fields, each filled from a
// one-column picker that a tap on the field opens (at most one open at a
// time), and the terms sentence whose two links open their pages while no
// picker is open.

#include <memory>
#include <vector>

#include "Client/identity/views/LoginPage.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TapGestureRecognizer.h"

namespace svc {

class SRegisterView1 : public LoginPage
{
public:
    SRegisterView1();

    // n spaces, then the text.
    static std::string stringWithLeadingSpaces(const std::string& text, int32_t count);
    int64_t date() const { return m_selectedDay; }
    int64_t month() const { return m_selectedMonth; }
    int64_t year() const { return m_selectedYear; }

    uikit::Button* backButton = nullptr;
    uikit::Button* questionButton = nullptr;
    uikit::Button* continueButton = nullptr;
    uikit::PickerView* dayFieldPicker = nullptr;
    uikit::PickerView* monthFieldPicker = nullptr;
    uikit::PickerView* yearFieldPicker = nullptr;
    uikit::TextField* dayTextField = nullptr;
    uikit::TextField* monthTextField = nullptr;
    uikit::TextField* yearTextField = nullptr;
    uikit::Label* registerLabel = nullptr;
    uikit::Label* screenNumberLabel = nullptr;
    uikit::Label* tosLabel = nullptr;
    uikit::Label* dobLabel = nullptr;
    uikit::Label* eulaLabel = nullptr;
    uikit::Label* andLabel = nullptr;
    uikit::Label* privacyPolicyLabel = nullptr;
    // Says in words that the date does not exist; hidden until the date is refused.
    uikit::Label* dateErrorLabel = nullptr;

private:
    void initPickerViews();
    void handleTapGestureRecognizer(uikit::TapGestureRecognizer& recognizer);
    void fieldPressed(int which);
    void pickerPressed(int which);
    void pickerSelected(uikit::PickerView& picker, int row);
    const std::vector<std::string>& rowsOf(const uikit::PickerView& picker) const;
    void openLink(const std::string& address);

    std::vector<std::string> m_dateArray;
    std::vector<std::string> m_monthArray;
    std::vector<std::string> m_yearArray;
    int64_t m_currentDay = 0;
    int64_t m_currentMonth = 0;
    int64_t m_currentYear = 0;
    int64_t m_selectedDay = 0;
    int64_t m_selectedMonth = 0;
    int64_t m_selectedYear = 0;
    std::unique_ptr<uikit::TapGestureRecognizer> m_tap;
};

}
