/*
 * Runs the dialog that asks for a date of birth and, if required, a gender. A tap on a date button
 * opens its picker; each selection is stored in m_dob, where 0 means not chosen, and decides
 * whether the gender view shows and the done button works. Done or close dismisses the dialog
 * first and then tells the delegate. It is shown either as a presented view controller or as a
 * dimmed overlay in the root view, and m_opaque remembers which, so that dismissal takes the
 * matching way. The legal addresses are read during construction, so they must be set earlier.
 */
#include "Client/identity/views/SAgeQueryController.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "Client/identity/SAgeQueryControllerDelegate.h"
#include "Client/identity/views/AgeQueryMetrics.h"
#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SBaseView.h"
#include "Client/identity/views/SGenderView.h"
#include "Client/identity/views/SLinkLabel.h"
#include "Client/identity/views/SUtils.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Window.h"

namespace svc {

namespace {

// Guards both addresses; the getters return copies, so no caller holds a reference into the
// strings after unlocking.
std::mutex g_addressMutex;
std::string g_termsAddress;
std::string g_privacyAddress;

double metric(AgeQueryMetric which) { return ageQueryMetric(which); }

uikit::Color toColor(const AgeQueryColor& color) { return uikit::Color{color.red, color.green, color.blue, color.alpha}; }

// These are functions because the texts are needed again whenever a picker goes back to its blank
// row.
std::string dayPlaceholder() { return localizedString("tamber_id_date_field_day", "Day"); }
std::string monthPlaceholder() { return localizedString("tamber_id_date_field_month", "Month"); }
std::string yearPlaceholder() { return localizedString("tamber_id_date_field_year", "Year"); }

}

// A dialog that already exists keeps the addresses its links were built with.
void setLegalPageAddresses(const std::string& termsOfService, const std::string& privacyPolicy)
{
    std::lock_guard<std::mutex> lock(g_addressMutex);
    g_termsAddress = termsOfService;
    g_privacyAddress = privacyPolicy;
}

std::string termsOfServiceAddress()
{
    std::lock_guard<std::mutex> lock(g_addressMutex);
    return g_termsAddress;
}

std::string privacyPolicyAddress()
{
    std::lock_guard<std::mutex> lock(g_addressMutex);
    return g_privacyAddress;
}

SAgeQueryController::SAgeQueryController()
{
    // Must come before the first metric is read, or fonts and insets would be made with unscaled
    // values.
    scaleAgeQueryMetricsOnce();
    const double fontSize = metric(kAgeQueryFontSize);
    SetModalTransitionStyle(2);

    m_titleLabel = std::make_unique<uikit::Label>();
    m_titleLabel->SetBackgroundColor(uikit::Color::Clear());
    m_titleLabel->SetTextColor(uikit::Color::White());
    m_titleLabel->SetFont(uikit::Font{"OpenSans", fontSize});
    // Zero sets no line limit, as in UIKit, so a long title can wrap.
    m_titleLabel->SetNumberOfLines(0);
    m_titleLabel->SetTextAlignment(uikit::kTextAlignmentCenter);
    m_titleLabel->SetText(localizedString("tamber_id_age_gender_title", "Please enter your date of birth"));

    m_genderView = std::make_unique<SGenderView>([this](int32_t gender) { onGenderChanged(gender); });

    // Year and month names are set before the pickers are made, since the pickers' sources read
    // them. The year stays fixed for the dialog's life, so row counts, titles and selections agree
    // even across New Year.
    m_currentYear = localToday().year;
    m_monthArray = SUtils::monthArray();

    m_dayButton = createDateButton(dayPlaceholder());
    m_monthButton = createDateButton(monthPlaceholder());
    m_yearButton = createDateButton(yearPlaceholder());
    m_dayPicker = createStyledPicker();
    m_monthPicker = createStyledPicker();
    m_yearPicker = createStyledPicker();

    m_doneButton = std::make_unique<uikit::Button>();
    const uikit::ImagePtr done = ageQueryImage("agequery_done_button");
    m_doneButton->SetBackgroundImage(done, uikit::kControlStateNormal);
    // The disabled look is a grey copy; without the image the normal one stays.
    m_doneButton->SetBackgroundImage(done != nullptr ? done->TintedCopy(uikit::Color::Grey()) : done,
                                     uikit::kControlStateDisabled);
    m_doneButton->SetBackgroundImage(ageQueryImage("agequery_done_button_down"), uikit::kControlStateHighlighted);
    m_doneButton->SetTitle(localizedString("tamber_id_done", "DONE"), uikit::kControlStateNormal);
    // Stays disabled until pickerSelected or onGenderChanged finds the answers complete.
    m_doneButton->SetEnabled(false);
    m_doneButton->GetTitleLabel().SetFont(uikit::Font{"OpenSans-CondensedBold", metric(kDoneFontSize)});
    m_doneButton->SetTitleColor(uikit::Color::Black(), uikit::kControlStateNormal);
    m_doneButton->SetTitleColor(uikit::Color::Black().WithAlpha(0.5), uikit::kControlStateDisabled);
    m_doneButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { doneButtonTapped(); });
    // Sized once, after title and font are set; doLayout reads this size and only positions the
    // button.
    m_doneButton->SizeToFit();

    m_tosLabel = std::make_unique<SLinkLabel>(termsOfServiceAddress());
    m_tosLabel->SetText(localizedString("tamber_id_terms_of_service", "Terms of Service"));
    m_ppLabel = std::make_unique<SLinkLabel>(privacyPolicyAddress());
    // Its own key: the registration page's privacy text differs.
    m_ppLabel->SetText(localizedString("tamber_id_age_query_privacy_policy", "Privacy Policy"));
    // Text and font come before SizeToFit, because doLayout centres each link by its fitted width.
    for (SLinkLabel* link : {m_tosLabel.get(), m_ppLabel.get()})
    {
        link->SetTextColor(uikit::Color::White());
        link->SetFont(uikit::Font{"OpenSans", fontSize});
        link->SizeToFit();
    }

    m_closeButton = std::make_unique<uikit::Button>();
    const uikit::ImagePtr close = ageQueryImage("agequery_close_button");
    m_closeButton->SetImage(close, uikit::kControlStateNormal);
    if (close != nullptr)
    {
        const double side = metric(kCloseSide);
        // Pushes the image into the top right corner while the whole square takes touches. With a
        // side of 40 and an image of 24 by 20, the left inset is 16 and the bottom inset 20.
        m_closeButton->SetImageEdgeInsets(
            uikit::EdgeInsets{0.0, side - close->GetSize().width, side - close->GetSize().height, 0.0});
    }
    m_closeButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { closeButtonTapped(); });

    // The gender view appears only once a complete date gives an age of at least 13.
    m_genderView->SetHidden(true);
    for (uikit::PickerView* picker : {m_dayPicker.get(), m_monthPicker.get(), m_yearPicker.get()})
        picker->SetHidden(true);

    m_background = std::make_unique<uikit::ImageView>(ageQueryImage("agequery_background"));
    // In UIKit an image view ignores touches by default, which would also cut off the controls
    // inside it.
    m_background->SetUserInteractionEnabled(true);
    m_background->SetClipsToBounds(true);
    m_backgroundTap = std::make_unique<uikit::TapGestureRecognizer>([this](uikit::TapGestureRecognizer&) { handleTap(); });
    // The recognizer serves only to close an open picker, so with none open it declines the touch.
    m_backgroundTap->SetReceiveCheck([this](uikit::TapGestureRecognizer&, uikit::View& touched) {
        // A picker handles its own touches, and the date buttons keep theirs.
        if (dynamic_cast<uikit::Control*>(&touched) != nullptr)
            return false;
        // The touched view may be a part deep inside a picker, so its ancestors are checked as
        // well.
        for (uikit::View* view = &touched; view != nullptr; view = view->GetSuperview())
            if (dynamic_cast<uikit::PickerView*>(view) != nullptr)
                return false;
        return anyPickerVisible();
    });
    m_backgroundTap->AttachTo(m_background.get());

    // The pickers are added last so that they are drawn above the controls they cover when open.
    for (uikit::View* view : std::initializer_list<uikit::View*>{
             m_titleLabel.get(), m_dayButton.get(), m_monthButton.get(), m_yearButton.get(), m_doneButton.get(),
             m_genderView.get(), m_tosLabel.get(), m_ppLabel.get(), m_closeButton.get(), m_dayPicker.get(),
             m_monthPicker.get(), m_yearPicker.get()})
        m_background->AddSubview(view);

    // Created after the controls, since doLayout uses them without null checks.
    m_view = std::make_unique<SBaseView>([this]() { doLayout(); });
    m_view->AddSubview(m_background.get());
    SetView(m_view.get());
}

// Clearing the shared flag keeps the completion of a running dismiss animation from touching this
// object.
SAgeQueryController::~SAgeQueryController()
{
    *m_alive = false;
    // Without animation, as an animated dismissal would go on after the controller is gone.
    if (GetPresentingViewController() != nullptr)
        DismissViewController(false);
    // m_view is destroyed before the base class, which must not be left with a pointer to it.
    SetView(nullptr);
}

// The button shows the placeholder until a value is picked, then the value itself.
std::unique_ptr<uikit::Button> SAgeQueryController::createDateButton(const std::string& placeholder)
{
    auto button = std::make_unique<uikit::Button>();
    button->SetAdjustsImageWhenHighlighted(false);
    button->GetTitleLabel().SetFont(uikit::Font{"OpenSans", metric(kAgeQueryFontSize)});
    button->SetBackgroundImage(ageQueryImage("agequery_dmy_button"), uikit::kControlStateNormal);
    button->SetTitleEdgeInsets(uikit::EdgeInsets{0.0, 0.0, 0.0, metric(kDateTitleInsetRight)});
    button->SetTitleColor(uikit::Color::Black(), uikit::kControlStateNormal);
    button->SetTitle(placeholder, uikit::kControlStateNormal);
    // The pointer tells the shared handler which button was tapped. It stays valid when the
    // unique_ptr is returned, since only ownership moves.
    uikit::Button* raw = button.get();
    button->AddTarget(uikit::kControlEventTouchUpInside, [this, raw]() { buttonTapped(*raw); });
    return button;
}

// All three pickers share these handlers, which tell them apart by address. The width starts at 0
// and is set from the date button each time the picker opens.
std::unique_ptr<uikit::PickerView> SAgeQueryController::createStyledPicker()
{
    auto picker = std::make_unique<uikit::PickerView>(uikit::Rect{0.0, 0.0, 0.0, 162.0});
    picker->SetRowCountSource([this](uikit::PickerView& p) { return pickerRows(p); });
    picker->SetTitleSource([this](uikit::PickerView& p, int row) { return pickerTitle(p, row); });
    picker->SetSelectionHandler([this](uikit::PickerView& p, int row) { pickerSelected(p, row); });
    picker->SetShowsSelectionIndicator(true);
    picker->GetLayer().SetCornerRadius(5.0);
    picker->GetLayer().SetBorderWidth(1.0);
    picker->GetLayer().SetBorderColor(uikit::Color::Grey());
    picker->SetBackgroundColor(uikit::Color::White());
    return picker;
}

// The hidden state doubles as the setting: backKeyPressed reads it to decide whether the query may
// be closed.
void SAgeQueryController::setCancellable(bool cancellable) { m_closeButton->SetHidden(!cancellable); }

// Null or empty text keeps the localized title from the constructor.
void SAgeQueryController::setTitleText(const char* utf8)
{
    if (utf8 != nullptr && *utf8 != '\0')
        m_titleLabel->SetText(utf8);
}

// Covers the texts lying on the background; those on buttons have their own setter.
void SAgeQueryController::setTextColor(const AgeQueryColor& color)
{
    m_titleLabel->SetTextColor(toColor(color));
    m_genderView->setTextColor(toColor(color));
    m_tosLabel->SetTextColor(toColor(color));
    m_ppLabel->SetTextColor(toColor(color));
}

void SAgeQueryController::setButtonTextColor(const AgeQueryColor& color)
{
    m_doneButton->SetTitleColor(toColor(color), uikit::kControlStateNormal);
    // The disabled colour is derived again here, or the button would keep the half-clear black of
    // the constructor. The date buttons are never disabled, so they need only the normal colour.
    m_doneButton->SetTitleColor(toColor(color).WithAlpha(0.5), uikit::kControlStateDisabled);
    for (uikit::Button* button : {m_dayButton.get(), m_monthButton.get(), m_yearButton.get()})
        button->SetTitleColor(toColor(color), uikit::kControlStateNormal);
}

void SAgeQueryController::setHighlightColor(const AgeQueryColor& color)
{
    m_tosLabel->setHighlightColor(toColor(color));
    m_ppLabel->setHighlightColor(toColor(color));
}

void SAgeQueryController::setRequiresGender(bool required)
{
    if (required == m_requiresGender)
        return;
    // Stored before the call, because onGenderChanged reads it to decide whether the done button
    // is checked again.
    m_requiresGender = required;
    onGenderChanged(m_genderView->gender());
}

// Stacks the controls in one column, with y carrying the bottom of the last one placed. Positions
// are relative to the background image, which is itself centred in the view, and are cut to whole
// points along the way.
void SAgeQueryController::doLayout()
{
    const double width = m_background->GetFrame().width;
    const uikit::Rect bounds = m_view->GetBounds();
    m_background->SetCenter(uikit::Point{bounds.x + bounds.width / 2.0, bounds.y + bounds.height / 2.0});

    m_titleLabel->SetFrame(integralRect(uikit::Rect{0.0, metric(kTitleTop), width, metric(kTitleHeight)}));
    double y = std::trunc(metric(kTitleTop) + metric(kTitleHeight));

    // Fitted on every pass, since a title changes from its placeholder to a picked value and back.
    for (uikit::Button* button : {m_dayButton.get(), m_monthButton.get(), m_yearButton.get()})
        button->SizeToFit();
    const double gap = metric(kDateButtonGap);
    const uikit::Rect day = m_dayButton->GetFrame();
    const uikit::Rect month = m_monthButton->GetFrame();
    const uikit::Rect year = m_yearButton->GetFrame();
    // Centres the three buttons as one row. With widths 60, 80 and 70, a gap of 10 and a
    // background 300 wide, the total is 230, so they start at 35, 105 and 195 and leave 35 on the
    // right.
    const double total = std::trunc(day.width + month.width + year.width + 2.0 * gap);
    double x = std::trunc((width - total) * 0.5);
    m_dayButton->SetFrame(integralRect(uikit::Rect{x, y, day.width, day.height}));
    x = std::trunc(gap + day.width + x);
    m_monthButton->SetFrame(integralRect(uikit::Rect{x, y, month.width, month.height}));
    x = std::trunc(month.width + x + gap);
    m_yearButton->SetFrame(integralRect(uikit::Rect{x, y, year.width, year.height}));
    y = std::trunc(m_yearButton->GetFrame().y + m_yearButton->GetFrame().height);

    m_genderView->SetFrame(uikit::Rect{0.0, y + metric(kDateToGenderGap), width, metric(kGenderHeight)});
    y = std::trunc(m_genderView->GetFrame().y + m_genderView->GetFrame().height);

    const uikit::Rect done = m_doneButton->GetFrame();
    const double doneY = y + metric(kGenderToDoneGap);
    m_doneButton->SetFrame(integralRect(uikit::Rect{(width - done.width) * 0.5, doneY, done.width, done.height}));
    y = std::trunc(doneY + done.height);

    const uikit::Rect terms = m_tosLabel->GetFrame();
    const double termsY = y + metric(kDoneToTermsGap);
    m_tosLabel->SetFrame(integralRect(uikit::Rect{(width - terms.width) * 0.5, termsY, terms.width, terms.height}));
    y = std::trunc(termsY + terms.height);

    const uikit::Rect privacy = m_ppLabel->GetFrame();
    m_ppLabel->SetFrame(integralRect(
        uikit::Rect{(width - privacy.width) * 0.5, y + metric(kTermsToPrivacyGap), privacy.width, privacy.height}));

    const double side = metric(kCloseSide);
    const double margin = metric(kCloseMargin);
    // Fixed to the top right corner, independent of the column.
    m_closeButton->SetFrame(uikit::Rect{width - side - margin, margin, side, side});
}

// Each picker has a blank row 0 for "not chosen". The day picker adds 31 days; the year picker
// runs back to 1900: in 2024 it has 126 rows, where row 1 is 2024 and row 125 is 2024 - 125 + 1 =
// 1900.
int SAgeQueryController::pickerRows(uikit::PickerView& picker)
{
    if (&picker == m_dayPicker.get())
        return 32;
    if (&picker == m_monthPicker.get())
        return static_cast<int>(m_monthArray.size()) + 1;
    return m_currentYear - 1898;
}

std::string SAgeQueryController::pickerTitle(uikit::PickerView& picker, int row)
{
    // The blank row returns first, as row - 1 would otherwise be an index far outside the month
    // names.
    if (row == 0)
        return "";
    if (&picker == m_dayPicker.get())
        return std::to_string(row);
    if (&picker == m_monthPicker.get())
        return m_monthArray[static_cast<size_t>(row - 1)];
    return std::to_string(m_currentYear - row + 1);
}

// Stores the choice, shows it on the button, then works out again what the date allows. Row 0
// takes a choice back: the field becomes 0 and the placeholder returns.
void SAgeQueryController::pickerSelected(uikit::PickerView& picker, int row)
{
    if (&picker == m_dayPicker.get())
    {
        m_dob.day = row;
        m_dayButton->SetTitle(row == 0 ? dayPlaceholder() : std::to_string(row), uikit::kControlStateNormal);
    }
    else if (&picker == m_monthPicker.get())
    {
        m_dob.month = row;
        m_monthButton->SetTitle(row == 0 ? monthPlaceholder() : m_monthArray[static_cast<size_t>(row - 1)],
                                uikit::kControlStateNormal);
    }
    else
    {
        // The same formula as in pickerTitle; the two must stay in step, or the stored year would
        // differ from the one shown.
        m_dob.year = row == 0 ? 0 : m_currentYear - row + 1;
        m_yearButton->SetTitle(row == 0 ? yearPlaceholder() : std::to_string(m_dob.year), uikit::kControlStateNormal);
    }
    const int32_t age = ageFromBirthday(m_dob.day, m_dob.month, m_dob.year);
    // The age of a partial date means nothing, so completeness is tested before it.
    const bool incomplete = m_dob.day == 0 || m_dob.month == 0 || m_dob.year == 0;
    m_genderView->SetHidden(incomplete || age < 13);
    // A valid date is always needed. At 12 that is enough; at 20 with gender required, the button
    // stays disabled while the gender is 0.
    m_doneButton->SetEnabled(validateBirthday(m_dob.day, m_dob.month, m_dob.year) &&
                             (age < 13 || !m_requiresGender || m_genderView->gender() != 0));
}

// When no gender is required, choosing one has no effect on the done button, which then depends on
// the date alone.
void SAgeQueryController::onGenderChanged(int32_t gender)
{
    if (!m_requiresGender)
        return;
    m_doneButton->SetEnabled(gender != 0 && validateBirthday(m_dob.day, m_dob.month, m_dob.year));
}

bool SAgeQueryController::anyPickerVisible() const
{
    return !m_dayPicker->IsHidden() || !m_monthPicker->IsHidden() || !m_yearPicker->IsHidden();
}

// Blocks touches while a picker is open, without using the enabled state, so the done button keeps
// the state and look that the date gave it.
void SAgeQueryController::setSecondaryControlsEnabled(bool enabled)
{
    m_genderView->SetUserInteractionEnabled(enabled);
    m_doneButton->SetUserInteractionEnabled(enabled);
    m_tosLabel->SetUserInteractionEnabled(enabled);
    m_ppLabel->SetUserInteractionEnabled(enabled);
}

void SAgeQueryController::togglePicker(uikit::PickerView& picker, uikit::Button& button)
{
    if (picker.IsHidden())
    {
        // Width and centre are taken at opening time, because layout may have resized the button
        // since. Both views are children of the background, so the button's centre applies
        // unconverted, and the picker covers the button.
        uikit::Rect frame = picker.GetFrame();
        frame.width = button.GetFrame().width;
        picker.SetFrame(frame);
        picker.SetCenter(button.GetCenter());
    }
    picker.SetHidden(!picker.IsHidden());
}

// Keeps at most one picker open. With the month picker open, a tap on the day button closes it and
// opens the day picker; a second tap closes that one too and gives the other controls their
// touches back.
void SAgeQueryController::buttonTapped(uikit::Button& button)
{
    uikit::PickerView* pickers[3] = {m_dayPicker.get(), m_monthPicker.get(), m_yearPicker.get()};
    uikit::Button* buttons[3] = {m_dayButton.get(), m_monthButton.get(), m_yearButton.get()};
    for (int i = 0; i < 3; ++i)
    {
        if (buttons[i] == &button)
            togglePicker(*pickers[i], button);
        else
            pickers[i]->SetHidden(true);
    }
    setSecondaryControlsEnabled(!anyPickerVisible());
}

// Closing loses nothing, since pickerSelected has stored each choice as it was made.
void SAgeQueryController::handleTap()
{
    for (uikit::PickerView* picker : {m_dayPicker.get(), m_monthPicker.get(), m_yearPicker.get()})
        picker->SetHidden(true);
    setSecondaryControlsEnabled(true);
}

// Works in two steps: the first press closes an open picker, and only a press with none open
// closes the dialog.
void SAgeQueryController::backKeyPressed()
{
    for (uikit::PickerView* picker : {m_dayPicker.get(), m_monthPicker.get(), m_yearPicker.get()})
        if (!picker->IsHidden())
        {
            handleTap();
            return;
        }
    // A query that must be answered stays.
    if (!m_closeButton->IsHidden())
        closeButtonTapped();
}

void SAgeQueryController::doneButtonTapped()
{
    if (!validateBirthday(m_dob.day, m_dob.month, m_dob.year))
        return;
    const int32_t age = ageFromBirthday(m_dob.day, m_dob.month, m_dob.year);
    // Below 13 the gender is reported as 0, even if one was chosen while an earlier date gave a
    // higher age.
    const int32_t gender = age >= 13 ? m_genderView->gender() : 0;
    // Formats the date like "2010-03-07". Three 32-bit numbers of up to 11 characters, two dashes
    // and the end mark need 36 bytes at most.
    char text[48];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", m_dob.year, m_dob.month, m_dob.day);
    // The delegate is copied and called last, so no member is used after a call in which it may
    // release this controller. The text lives on the stack and is valid only during that call.
    SAgeQueryControllerDelegate* delegate = m_delegate;
    dismiss();
    if (delegate != nullptr)
        delegate->onCompletedWithAge(age, text, gender);
}

// Keeps the same order as doneButtonTapped, for the same reason.
void SAgeQueryController::closeButtonTapped()
{
    SAgeQueryControllerDelegate* delegate = m_delegate;
    dismiss();
    if (delegate != nullptr)
        delegate->onCancelled();
}

// Prefers the key window and falls back to the first one; null when there is no window at all.
uikit::ViewController* SAgeQueryController::getRootViewController()
{
    uikit::Application* application = uikit::Application::Shared();
    uikit::Window* window = application != nullptr ? application->GetKeyWindow() : nullptr;
    if (window == nullptr && !uikit::Window::GetAllWindows().empty())
        window = uikit::Window::GetAllWindows().front();
    return window != nullptr ? window->GetRootViewController() : nullptr;
}

int SAgeQueryController::SupportedInterfaceOrientations() const
{
    uikit::ViewController* root = getRootViewController();
    // Follows the screen beneath, so that the dialog does not bring in other orientations. If this
    // controller is itself the root, asking the root would recurse without end.
    return root != nullptr && root != this ? root->SupportedInterfaceOrientations()
                                           : uikit::kInterfaceOrientationMaskAll;
}

bool SAgeQueryController::ShouldAutorotate() const
{
    uikit::ViewController* root = getRootViewController();
    return root != nullptr && root != this ? root->ShouldAutorotate() : true;
}

void SAgeQueryController::present(bool opaque)
{
    m_opaque = opaque;
    // Numbers each showing, so that the end of an earlier fade-out can tell that the dialog has
    // been shown again.
    ++m_presentation;
    uikit::ViewController* root = getRootViewController();
    // With nothing to present on, the dialog does not appear and the back key stays with its
    // previous handler.
    if (root == nullptr || root->GetView() == nullptr)
        return;
    m_backKey.SetActive(true);
    if (opaque)
    {
        root->PresentViewController(this, true);
        return;
    }
    // The overlay fills the root view and dims it, the dialog's view fills the overlay, and being
    // modal it holds the input. It starts fully clear so that the animation can fade it in.
    const uikit::Rect bounds = root->GetView()->GetBounds();
    m_overlay = std::make_unique<uikit::View>(bounds);
    m_overlay->SetBackgroundColor(uikit::Color::Black().WithAlpha(0.5));
    m_overlay->SetModal(true);
    m_view->SetFrame(m_overlay->GetBounds());
    m_overlay->AddSubview(m_view.get());
    m_overlay->SetAlpha(0.0);
    root->GetView()->AddSubview(m_overlay.get());
    uikit::View* overlay = m_overlay.get();
    uikit::Animate("present", 0.3, [overlay]() { overlay->SetAlpha(1.0); });
}

void SAgeQueryController::dismiss()
{
    m_backKey.SetActive(false);
    if (m_opaque)
    {
        DismissViewController(true);
        return;
    }
    // Without a superview the dialog was never shown as an overlay, so there is nothing to fade.
    uikit::View* overlay = m_view->GetSuperview();
    if (overlay == nullptr)
        return;
    // While it fades away the game is its own again.
    overlay->SetModal(false);
    // The completion runs later and may outlive the controller, so it holds its own share of the
    // flag and tests it before reading any member. If showing 1 is dismissed and showing 2 begins
    // during the fade, 1 differs from 2 and the new overlay stays.
    std::shared_ptr<bool> alive = m_alive;
    const uint64_t presentation = m_presentation;
    uikit::Animate("dismiss", 0.3, [overlay]() { overlay->SetAlpha(0.0); }, [alive, presentation, this](bool) {
        if (*alive && presentation == m_presentation && m_overlay != nullptr)
            m_overlay->RemoveFromSuperview();
    });
}

}
