#pragma once
// One toggle of the service selection row: the network's icon in a square of
// the button's height at its top left, the coloured icon and the selected
// state while the player is logged in to the network, the "_disabled" icon
// otherwise. It follows the login and logout notifications of its service.

#include <string>

#include "Client/social/ServiceButton.h"
#include "Platform/UIKit/ImageView.h"

namespace svc {

class ServiceSelectionButton : public ServiceButton
{
public:
    // The title is not shown.
    ServiceSelectionButton(uikit::Rect frame, const std::string& service, const std::string& title);
    ~ServiceSelectionButton() override;

    // Reads the service's login state into the icon and the selected state.
    void updateButton();
    void socialServiceLoggedInDidChange();

    bool isSelected() const { return m_selected; }
    uikit::ImageView& serviceIcon() { return m_serviceIcon; }
    // The icon's image name: "facebook" or "facebook_disabled".
    std::string iconName() const { return m_iconName; }

private:
    uikit::ImageView m_serviceIcon;
    bool m_selected = false;
    std::string m_iconName;
};

}
