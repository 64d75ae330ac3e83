#include "Client/identity/views/SRegisterView1.h"

#include <algorithm>

#include "Client/identity/LoginUILocale.h"
#include "Client/identity/views/BirthDate.h"
#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SAgeQueryController.h"
#include "Client/identity/views/SHVBox.h"
#include "Client/identity/views/SSignInView.h"
#include "Client/identity/views/SUtils.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/URLOpener.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

const char* const kClosed = "milkshake_datemonthyear_button";
const char* const kOpen = "milkshake_datemonthyear_button_up";

std::string trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

void setLook(uikit::TextField* field, const char* image)
{
    if (field != nullptr)
        field->SetBackground(SUtils::identityImage(image));
}

}

std::string SRegisterView1::stringWithLeadingSpaces(const std::string& text, int32_t count)
{
    return std::string(static_cast<size_t>(std::max(0, count)), ' ') + text;
}

SRegisterView1::SRegisterView1() : LoginPage("SRegisterView1")
{
    backButton = outlet<uikit::Button>("backButton");
    questionButton = outlet<uikit::Button>("questionButton");
    continueButton = outlet<uikit::Button>("continueButton");
    dayFieldPicker = outlet<uikit::PickerView>("dayFieldPicker");
    monthFieldPicker = outlet<uikit::PickerView>("monthFieldPicker");
    yearFieldPicker = outlet<uikit::PickerView>("yearFieldPicker");
    dayTextField = outlet<uikit::TextField>("dayTextField");
    monthTextField = outlet<uikit::TextField>("monthTextField");
    yearTextField = outlet<uikit::TextField>("yearTextField");
    registerLabel = outlet<uikit::Label>("registerLabel");
    screenNumberLabel = outlet<uikit::Label>("screenNumberLabel");
    tosLabel = outlet<uikit::Label>("tosLabel");
    dobLabel = outlet<uikit::Label>("dobLabel");
    eulaLabel = outlet<uikit::Label>("eulaLabel");
    andLabel = outlet<uikit::Label>("andLabel");
    privacyPolicyLabel = outlet<uikit::Label>("privacyPolicyLabel");
    dateErrorLabel = outlet<uikit::Label>("dateErrorLabel");

    setText(dobLabel, localizedString("tamber_id_birthday", "Date of Birth"));
    setPlaceholder(dayTextField, stringWithLeadingSpaces(localizedString("tamber_id_date_field_day", "Day"), 1));
    setPlaceholder(monthTextField, stringWithLeadingSpaces(localizedString("tamber_id_date_field_month", "Month"), 1));
    setPlaceholder(yearTextField, stringWithLeadingSpaces(localizedString("tamber_id_date_field_year", "Year"), 1));
    setText(tosLabel, localizedString("tamber_id_agree_by_sign_in", "By registering, you are agreeing to our"));
    setText(andLabel, localizedString("tamber_id_and", " and"));
    setText(eulaLabel, localizedString("tamber_id_terms_of_service", "Terms of Service"));
    setText(privacyPolicyLabel, localizedString("tamber_id_privacy_policy", " Privacy Policy."));
    setText(registerLabel, localizedString("tamber_id_sign_up_title", "REGISTER"));
    setTitle(continueButton, localizedString("tamber_id_continue", "CONTINUE"));

    m_tap = std::make_unique<uikit::TapGestureRecognizer>(
        [this](uikit::TapGestureRecognizer& r) { handleTapGestureRecognizer(r); });
    // An open picker takes its own taps and drags, which turn it.
    m_tap->SetReceiveCheck([](uikit::TapGestureRecognizer&, uikit::View& touched) { return dynamic_cast<uikit::PickerView*>(&touched) == nullptr; });
    m_tap->AttachTo(this);
    initPickerViews();
    if (registerLabel != nullptr)
        if (auto* box = dynamic_cast<SHVBox*>(registerLabel->GetSuperview()))
            box->setSpacing(4);
    if (eulaLabel != nullptr && currentLanguageCode() == "ru")
        if (auto* box = dynamic_cast<SHVBox*>(eulaLabel->GetSuperview()))
        {
            uikit::Rect frame = box->GetFrame();
            frame.height *= 2.0;
            box->SetFrame(frame);
        }
    setFontFamily(registerLabel, "OpenSans-CondensedBold");
    for (uikit::Label* label : {screenNumberLabel, tosLabel, dobLabel, andLabel, eulaLabel, privacyPolicyLabel})
        setFontFamily(label, "OpenSans");
    if (continueButton != nullptr)
    {
        continueButton->GetTitleLabel().SetAdjustsFontSizeToFitWidth(true);
        setTitleFontFamily(continueButton, "OpenSans-CondensedBold");
    }
    SUtils::centerFrameInView(*this);
}

void SRegisterView1::initPickerViews()
{
    for (int day = 1; day <= 31; ++day)
        m_dateArray.push_back(std::to_string(day));
    m_monthArray = SUtils::monthArray();
    const CalendarDate today = localToday();
    for (int year = 1900; year <= today.year; ++year)
        m_yearArray.push_back(std::to_string(year));
    m_currentDay = today.day;
    m_currentMonth = today.month;
    m_currentYear = today.year;
    const int64_t rows[3] = {m_currentDay - 1, m_currentMonth - 1, m_currentYear - 1900};
    uikit::PickerView* pickers[3] = {dayFieldPicker, monthFieldPicker, yearFieldPicker};
    for (int i = 0; i < 3; ++i)
    {
        uikit::PickerView* picker = pickers[i];
        if (picker == nullptr)
            continue;
        picker->SetRowCountSource([this](uikit::PickerView& p) { return static_cast<int>(rowsOf(p).size()); });
        picker->SetTitleSource([this](uikit::PickerView& p, int row) { return rowsOf(p)[static_cast<size_t>(row)]; });
        picker->SetSelectionHandler([this](uikit::PickerView& p, int row) { pickerSelected(p, row); });
        picker->GetLayer().SetCornerRadius(5.0);
        picker->GetLayer().SetBorderWidth(1.0);
        picker->GetLayer().SetBorderColor(uikit::Color::Grey());
        picker->SetBackgroundColor(uikit::Color::White().WithAlpha(0.98));
        picker->SelectRow(static_cast<int>(rows[i]), true);
    }
}

const std::vector<std::string>& SRegisterView1::rowsOf(const uikit::PickerView& picker) const
{
    if (&picker == dayFieldPicker)
        return m_dateArray;
    if (&picker == monthFieldPicker)
        return m_monthArray;
    return m_yearArray;
}

void SRegisterView1::pickerSelected(uikit::PickerView& picker, int row)
{
    if (picker.IsHidden())
        return;
    uikit::TextField* field = &picker == dayFieldPicker ? dayTextField
                              : &picker == monthFieldPicker ? monthTextField : yearTextField;
    const std::vector<std::string>& rows = rowsOf(picker);
    if (field != nullptr && row >= 0 && static_cast<size_t>(row) < rows.size())
        field->SetText("   " + rows[static_cast<size_t>(row)]);
}

void SRegisterView1::fieldPressed(int which)
{
    uikit::PickerView* picker = which == 0 ? dayFieldPicker : which == 1 ? monthFieldPicker : yearFieldPicker;
    uikit::TextField* field = which == 0 ? dayTextField : which == 1 ? monthTextField : yearTextField;
    if (picker == nullptr || field == nullptr)
        return;
    const char* names[3] = {"dayTextFieldpressed", "monthTextFieldpressed", "yearTextFieldpressed"};
    if (picker->IsHidden())
    {
        int row = static_cast<int>(which == 0 ? m_currentDay - 1 : which == 1 ? m_currentMonth - 1 : m_currentYear - 1900);
        if (!field->GetText().empty())
        {
            if (which == 1)
            {
                const auto found = std::find(m_monthArray.begin(), m_monthArray.end(), trimmed(field->GetText()));
                row = found != m_monthArray.end() ? static_cast<int>(found - m_monthArray.begin()) : row;
            }
            else
            {
                const int64_t number = dateFieldNumber(field->GetText());
                (which == 0 ? m_selectedDay : m_selectedYear) = number;
                row = static_cast<int>(which == 0 ? number - 1 : number - 1900);
            }
            lang::log::write("LoginViews", lang::log::Debug, "RegisterView1 - %s %d", names[which],
                             which == 1 ? row : dateFieldNumber(field->GetText()));
        }
        picker->SelectRow(row, false);
        picker->SetHidden(false);
        setLook(field, kOpen);
        return;
    }
    const int row = picker->GetSelectedRow();
    const std::vector<std::string>& rows = rowsOf(*picker);
    if (row >= 0 && static_cast<size_t>(row) < rows.size())
    {
        field->SetText("   " + rows[static_cast<size_t>(row)]);
        if (which == 0)
            m_selectedDay = dateFieldNumber(rows[static_cast<size_t>(row)]);
        else if (which == 1)
            m_selectedMonth = row + 1;
        else
            m_selectedYear = dateFieldNumber(rows[static_cast<size_t>(row)]);
    }
    picker->SetHidden(true);
    setLook(field, kClosed);
}

void SRegisterView1::pickerPressed(int which)
{
    uikit::PickerView* picker = which == 0 ? dayFieldPicker : which == 1 ? monthFieldPicker : yearFieldPicker;
    const std::vector<std::string>& rows = rowsOf(*picker);
    const int row = picker->GetSelectedRow();
    if (row < 0 || static_cast<size_t>(row) >= rows.size())
        return;
    if (which == 1)
        m_selectedMonth = row + 1;
    else
        (which == 0 ? m_selectedDay : m_selectedYear) = dateFieldNumber(rows[static_cast<size_t>(row)]);
}

void SRegisterView1::openLink(const std::string& address)
{
    for (uikit::PickerView* picker : {dayFieldPicker, monthFieldPicker, yearFieldPicker})
        if (picker != nullptr && !picker->IsHidden())
            return;
    if (address.empty())
        return;
    if (uikit::Application* application = uikit::Application::Shared())
        application->OpenURL(address);
    else
        uikit::URLOpener::Open(address, false);
}

void SRegisterView1::handleTapGestureRecognizer(uikit::TapGestureRecognizer& recognizer)
{
    const auto inside = [&](uikit::View* view) {
        return view != nullptr && view->GetBounds().Contains(recognizer.LocationInView(view));
    };
    if (inside(eulaLabel))
        openLink(termsOfServiceAddress());
    if (inside(privacyPolicyLabel))
        openLink(privacyPolicyAddress());
    uikit::PickerView* pickers[3] = {dayFieldPicker, monthFieldPicker, yearFieldPicker};
    for (int i = 0; i < 3; ++i)
        if (pickers[i] != nullptr && !pickers[i]->IsHidden() && inside(pickers[i]))
        {
            pickerPressed(i);
            break;
        }
    uikit::TextField* fields[3] = {dayTextField, monthTextField, yearTextField};
    int tapped = -1;
    for (int i = 0; i < 3; ++i)
        if (inside(fields[i]))
            tapped = i;
    if (tapped >= 0)
        fieldPressed(tapped);
    for (int i = 0; i < 3; ++i)
    {
        if (i == tapped)
            continue;
        if (pickers[i] != nullptr)
            pickers[i]->SetHidden(true);
        setLook(fields[i], kClosed);
    }
}

}
