/*
 * Builds a row of buttons for the networks the manager holds and turns a tap into a logout or one
 * of several login paths. A button's handler leads to onControlPressed, which finds the service by
 * the button's name and calls loginService when it is logged out. For a service with several
 * accounts, loginService opens a sheet and leaves the network's name in m_selectedServiceName,
 * where actionSheetClickedButtonAtIndex finds it once the sheet is dismissed. The account list and
 * the dismissal can arrive after the row is gone, so both handlers test m_alive first.
 */
#include "Client/social/SocialServiceSelectionView.h"

#include "Client/social/BaseSocialService.h"
#include "Client/social/SharingViewLayout.h"
#include "Client/social/SocialLog.h"
#include "Client/social/SocialServiceClass.h"
#include "Client/social/SocialServiceManager.h"
#include "Platform/UIKit/ActionSheet.h"
#include "Platform/UIKit/AlertView.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

SocialServiceManager& serviceManager()
{
    return SocialServiceManager::sharedInstance();
}

// The registered name of a class the program has, when the manager holds a service under it.
std::string registeredNameOf(const char* className)
{
    const SocialServiceClass* serviceClass = findSocialServiceClass(className);
    // Both the class and its name function can be missing; either way the empty result tells the
    // constructor to skip this network.
    if (serviceClass == nullptr || !serviceClass->serviceName)
        return "";
    const std::string name = serviceClass->serviceName();
    return serviceManager().socialServiceForName(name) != nullptr ? name : "";
}

// Puts the value in place of each "%@", so one text can name the network twice. The search goes on
// behind the inserted value, so a value that itself holds "%@" cannot make the loop run forever.
std::string fill(std::string text, const std::string& value)
{
    for (size_t at = text.find("%@"); at != std::string::npos; at = text.find("%@", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

// Passed to each login started from this row. The Facebook tests show that "false" here keeps
// user_birthday out of the permissions asked for.
const BaseSocialService::Parameters kRowLoginParameters = {{"permission_request_birthday", "false"}};

}

SocialServiceSelectionView::SocialServiceSelectionView(uikit::Rect frame) : View(frame)
{
    m_serviceButtons.reserve(serviceManager().getNumOfServices());
    const double side = frame.height;
    for (const char* className : {"FacebookService", "TwitterService", "SinaWeiboService"})
    {
        const std::string name = registeredNameOf(className);
        if (name.empty())
            continue;
        // The index is the number of buttons made so far, not the place in the list of classes, so
        // a skipped network leaves no gap in the row.
        std::unique_ptr<ServiceSelectionButton> button =
            createButtonForService(name, name, frameForButtonAtIndex(m_serviceButtons.size(), side));
        AddSubview(button.get());
        m_serviceButtons.push_back(std::move(button));
    }
}

SocialServiceSelectionView::~SocialServiceSelectionView()
{
    *m_alive = false;
}

std::unique_ptr<ServiceSelectionButton> SocialServiceSelectionView::createButtonForService(
    const std::string& serviceName, const std::string& title, uikit::Rect frame)
{
    auto button = std::make_unique<ServiceSelectionButton>(frame, serviceName, title);
    // The handler needs the plain pointer because ownership moves to the caller. The button itself
    // stays where it is on the heap, so the pointer holds as long as the button does.
    ServiceSelectionButton* pressed = button.get();
    button->AddTarget(uikit::kControlEventTouchUpInside, [this, pressed]() { onControlPressed(pressed); });
    return button;
}

uikit::Rect SocialServiceSelectionView::frameForButtonAtIndex(size_t index, double size)
{
    // With a size of 40 and an inset of 10, for example, index 2 starts at 2 * (40 + 10) = 100.
    return uikit::Rect{static_cast<double>(index) * (size + SharingViewLayout::serviceButtonInsetRight()), 0.0, size,
                       size};
}

void SocialServiceSelectionView::onControlPressed(ServiceSelectionButton* button)
{
    // createButtonForService is public, so a button can exist that was not added to the row; a tap
    // on such a button does nothing.
    bool ours = false;
    for (const auto& owned : m_serviceButtons)
        ours = ours || owned.get() == button;
    if (!ours)
        return;
    BaseSocialService* service = serviceManager().socialServiceForName(button->serviceName);
    if (service == nullptr)
        return;
    if (service->isLoggedIn())
        service->logout();
    else
        loginService(*service, button);
}

// The checks run from the outside in: an account on the device, then one or several accounts, then
// permission, then the number of accounts. Each step that cannot go on ends with a prompt or a
// login.
void SocialServiceSelectionView::loginService(BaseSocialService& service, ServiceSelectionButton* button)
{
    const std::string display = service.displayName();
    if (!service.isAccountAvailable())
    {
        showAlert(fill("No %@ Account", display), fill("Please sign in to your %@ account. Go to Settings >> %@", display));
        return;
    }
    if (!service.supportMultipleAccounts())
    {
        // No completion handler is passed, so this class does not learn here how the login ended.
        service.loginWithParams(kRowLoginParameters, nullptr);
        return;
    }
    // The name is captured rather than the service, and the service is looked up again when the
    // list arrives, because the reference may no longer be valid by then.
    const std::string name = service.serviceName();
    const std::weak_ptr<bool> alive = m_alive;
    service.accessAccountWithCompletionHandler([this, alive, name, display, button](
                                                   const std::optional<std::vector<std::string>>& accounts,
                                                   bool granted, const std::optional<SocialError>&) {
        // Expiry of the weak pointer shows that the row is gone. It has to be tested before
        // anything else, since showAlert, m_sheet and the button all belong to the row.
        if (alive.expired())
            return;
        BaseSocialService* target = serviceManager().socialServiceForName(name);
        if (target == nullptr)
            return;
        if (!granted)
        {
            showAlert("", fill("Please allow this app to use %@. Go to Settings >> %@", display));
            return;
        }
        const std::vector<std::string> list = accounts.value_or(std::vector<std::string>());
        if (list.size() == 1)
        {
            target->setPreferredAccount(list.front());
            target->loginWithParams(kRowLoginParameters, nullptr);
            return;
        }
        // Must be set before the sheet is shown, as the dismiss handler gets only an index and
        // learns the network from here.
        m_selectedServiceName = name;
        const bool tablet = SharingViewLayout::isTablet();
        m_sheet = std::make_unique<uikit::ActionSheet>("Select an Account", std::vector<std::string>(),
                                                       tablet ? "" : "Cancel");
        for (const std::string& account : list)
            m_sheet->AddButtonWithTitle(account);
        m_sheet->SetDismissHandler([this, alive](uikit::ActionSheet& sheet, int index) {
            if (!alive.expired())
                actionSheetClickedButtonAtIndex(sheet, index);
        });
        // A tablet gets no cancel button and the sheet points at the tapped button; otherwise it
        // is shown from the whole row.
        if (tablet && button != nullptr)
            m_sheet->ShowFromRect(button->GetBounds(), button, true);
        else
            m_sheet->ShowFromRect(GetBounds(), this, true);
    });
}

void SocialServiceSelectionView::actionSheetClickedButtonAtIndex(uikit::ActionSheet& sheet, int buttonIndex)
{
    BaseSocialService* service = serviceManager().socialServiceForName(m_selectedServiceName);
    // Cleared after the lookup that needs it and before the early return, so a cancelled picker
    // leaves no name behind either.
    m_selectedServiceName.clear();
    const int cancelIndex = sheet.GetCancelButtonIndex();
    if (buttonIndex == cancelIndex || service == nullptr)
        return;
    const std::optional<std::vector<std::string>> accounts = service->cachedAccounts();
    // Account buttons follow the cancel button: with a cancel index of 0, button 1 is account 0;
    // with -1, button 0 is. The position is read against the cached accounts, so these must be in
    // the order the sheet was filled in. One out of range leaves the account empty and no login
    // starts.
    const int position = buttonIndex - cancelIndex - 1;
    std::string account;
    if (accounts && position >= 0 && static_cast<size_t>(position) < accounts->size())
        account = (*accounts)[static_cast<size_t>(position)];
    lang::log::write(kSocialLogTag, lang::log::Info, "selected account: %s for %s", account.c_str(),
                     service->serviceName().c_str());
    if (account.empty())
        return;
    service->setPreferredAccount(account);
    service->loginWithParams(kRowLoginParameters, nullptr);
}

std::vector<std::string> SocialServiceSelectionView::selectedServices() const
{
    std::vector<std::string> names;
    for (const auto& button : m_serviceButtons)
        if (button->isSelected())
            names.push_back(button->serviceName);
    return names;
}

bool SocialServiceSelectionView::isAnyServiceSelected() const
{
    return !selectedServices().empty();
}

void SocialServiceSelectionView::showAlert(const std::string& title, const std::string& message)
{
    // The member keeps the alert alive after this call returns; a new alert destroys the one
    // before it.
    m_alert = std::make_unique<uikit::AlertView>(title, message, "OK", std::vector<std::string>());
    m_alert->Show();
}

}
