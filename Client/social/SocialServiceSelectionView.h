#pragma once
// The row of network toggles in the sharing dialog: one square button per
// registered network (Facebook, Twitter, Weibo, in that order, when their
// classes exist and the manager has them), selected while the player is
// logged in there. A tap logs a logged-in network out, or walks the player
// through logging in: a prompt without a device account, a prompt when the
// app may not use the device's accounts, an account picker for several
// accounts, or the network's own login. The selected buttons are the networks
// a share goes to. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "Client/social/ServiceSelectionButton.h"
#include "Platform/UIKit/View.h"

namespace uikit {
class ActionSheet;
class AlertView;
}

namespace svc {

class BaseSocialService;

class SocialServiceSelectionView : public uikit::View
{
public:
    explicit SocialServiceSelectionView(uikit::Rect frame);
    ~SocialServiceSelectionView() override;

    std::unique_ptr<ServiceSelectionButton> createButtonForService(const std::string& serviceName,
                                                                   const std::string& title, uikit::Rect frame);
    // A square of the row's height, one side and the inset on from the one before.
    static uikit::Rect frameForButtonAtIndex(size_t index, double size);

    void onControlPressed(ServiceSelectionButton* button);
    void loginService(BaseSocialService& service, ServiceSelectionButton* button);
    void actionSheetClickedButtonAtIndex(uikit::ActionSheet& sheet, int buttonIndex);

    // The names of the selected buttons, in the row's order.
    std::vector<std::string> selectedServices() const;
    bool isAnyServiceSelected() const;

    const std::vector<std::unique_ptr<ServiceSelectionButton>>& serviceButtons() const { return m_serviceButtons; }
    // The service whose account picker is open; empty otherwise.
    const std::string& selectedServiceName() const { return m_selectedServiceName; }
    // The account picker while it is open.
    uikit::ActionSheet* accountSheet() const { return m_sheet.get(); }

private:
    void showAlert(const std::string& title, const std::string& message);

    std::vector<std::unique_ptr<ServiceSelectionButton>> m_serviceButtons;
    std::string m_selectedServiceName;
    std::unique_ptr<uikit::ActionSheet> m_sheet;
    std::unique_ptr<uikit::AlertView> m_alert;
    // Cleared when the row goes, so that an account list arriving later is dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
