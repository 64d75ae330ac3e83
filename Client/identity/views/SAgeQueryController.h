#pragma once
// The date-of-birth and gender dialog: a panel image with a title, day, month
// and year buttons that open one-column pickers, a gender choice for players
// of 13 or more, DONE, the terms and privacy links and a close button. DONE
// is enabled only for a date that exists and is not in the future (and, when
// a gender is required, with a gender for a player of 13 or more). The result
// or a cancellation goes to the delegate right after the panel starts to close. While it is up
// the back key closes an open picker, else acts as the close button (when there is one).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/views/BirthDate.h"
#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/UIKit/ViewController.h"

namespace svc {

class SBaseView;
class SGenderView;
class SLinkLabel;

// The addresses behind the dialog's and the registration page's legal links
// (settings of the game; empty ones open nothing).
void setLegalPageAddresses(const std::string& termsOfService, const std::string& privacyPolicy);
std::string termsOfServiceAddress();
std::string privacyPolicyAddress();

class SAgeQueryController : public uikit::ViewController, public AgeQueryDialog
{
public:
    SAgeQueryController();
    ~SAgeQueryController() override;

    void setDelegate(SAgeQueryControllerDelegate* delegate) override { m_delegate = delegate; }
    void setCancellable(bool cancellable) override;
    void setTitleText(const char* utf8) override;
    void setTextColor(const AgeQueryColor& color) override;
    void setButtonTextColor(const AgeQueryColor& color) override;
    void setHighlightColor(const AgeQueryColor& color) override;
    void setRequiresGender(bool required) override;
    void present(bool opaque) override;
    void dismiss();

    // Forwarded to the application's root controller.
    int SupportedInterfaceOrientations() const override;
    bool ShouldAutorotate() const override;
    static uikit::ViewController* getRootViewController();

    // The controls, for the presenter and the tests.
    uikit::ImageView& background() { return *m_background; }
    uikit::Label& titleLabel() { return *m_titleLabel; }
    uikit::Button& dayButton() { return *m_dayButton; }
    uikit::Button& monthButton() { return *m_monthButton; }
    uikit::Button& yearButton() { return *m_yearButton; }
    uikit::PickerView& dayPicker() { return *m_dayPicker; }
    uikit::PickerView& monthPicker() { return *m_monthPicker; }
    uikit::PickerView& yearPicker() { return *m_yearPicker; }
    SGenderView& genderView() { return *m_genderView; }
    uikit::Button& doneButton() { return *m_doneButton; }
    SLinkLabel& termsLabel() { return *m_tosLabel; }
    SLinkLabel& privacyLabel() { return *m_ppLabel; }
    uikit::Button& closeButton() { return *m_closeButton; }
    // The dimmed overlay of a non-modal presentation, or null.
    uikit::View* overlay() { return m_overlay.get(); }
    CalendarDate dateOfBirth() const { return m_dob; }

    void doLayout();

private:
    std::unique_ptr<uikit::PickerView> createStyledPicker();
    std::unique_ptr<uikit::Button> createDateButton(const std::string& placeholder);
    void togglePicker(uikit::PickerView& picker, uikit::Button& button);
    void buttonTapped(uikit::Button& button);
    void doneButtonTapped();
    void closeButtonTapped();
    void onGenderChanged(int32_t gender);
    void handleTap();
    void backKeyPressed();
    void pickerSelected(uikit::PickerView& picker, int row);
    std::string pickerTitle(uikit::PickerView& picker, int row);
    int pickerRows(uikit::PickerView& picker);
    void setSecondaryControlsEnabled(bool enabled);
    bool anyPickerVisible() const;

    std::unique_ptr<SBaseView> m_view;
    std::unique_ptr<uikit::ImageView> m_background;
    std::unique_ptr<uikit::Label> m_titleLabel;
    std::unique_ptr<uikit::Button> m_dayButton;
    std::unique_ptr<uikit::Button> m_monthButton;
    std::unique_ptr<uikit::Button> m_yearButton;
    std::unique_ptr<uikit::PickerView> m_dayPicker;
    std::unique_ptr<uikit::PickerView> m_monthPicker;
    std::unique_ptr<uikit::PickerView> m_yearPicker;
    std::vector<std::string> m_monthArray;
    int32_t m_currentYear = 0;
    CalendarDate m_dob;
    std::unique_ptr<SGenderView> m_genderView;
    std::unique_ptr<uikit::Button> m_doneButton;
    std::unique_ptr<SLinkLabel> m_tosLabel;
    std::unique_ptr<SLinkLabel> m_ppLabel;
    std::unique_ptr<uikit::Button> m_closeButton;
    std::unique_ptr<uikit::TapGestureRecognizer> m_backgroundTap;
    std::unique_ptr<uikit::View> m_overlay;
    SAgeQueryControllerDelegate* m_delegate = nullptr;
    bool m_opaque = false;
    bool m_requiresGender = false;
    uikit::BackKeyResponder m_backKey{[this]() { backKeyPressed(); }};
    // Counts presentations, so that the end of an old fade-out leaves a newer overlay alone.
    uint64_t m_presentation = 0;
    // Cleared when the controller goes, so that a pending animation end does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
