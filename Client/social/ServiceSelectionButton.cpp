/*
 * Turns one network's login state into an icon and a selected flag. The constructor stores the
 * service name, draws once and subscribes to that service's notifications; each notification
 * redraws through updateButton, which asks the service again instead of relying on what was
 * posted.
 */
#include "Client/social/ServiceSelectionButton.h"

#include "Client/social/BaseSocialService.h"
#include "Client/social/SocialLog.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/SocialServiceNotifications.h"
#include "Client/social/SocialServiceUtils.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

ServiceSelectionButton::ServiceSelectionButton(uikit::Rect frame, const std::string& service, const std::string&)
    : ServiceButton(frame),
      m_serviceIcon(uikit::Rect{0.0, 0.0, frame.height, frame.height})
{
    // Must precede updateButton and the service lookup, which both read it.
    serviceName = service;
    SetBackgroundColor(uikit::Color::Clear());
    // Keeps the icon from taking touches meant for the button beneath it.
    m_serviceIcon.SetUserInteractionEnabled(false);
    AddSubview(&m_serviceIcon);
    updateButton();
    const void* sender = SocialServiceManager::sharedInstance().socialServiceForName(serviceName);
    for (const char* name : {kSocialServiceDidLogoutNotification, kSocialServiceLoggedInNotification})
        uikit::NotificationCenter::Default().AddObserver(
            this, name, [this](const uikit::Notification&) { socialServiceLoggedInDidChange(); }, sender);
}

ServiceSelectionButton::~ServiceSelectionButton()
{
    // The observers capture this, so they must not outlive the button.
    uikit::NotificationCenter::Default().RemoveObserver(this);
}

void ServiceSelectionButton::updateButton()
{
    const BaseSocialService* service = SocialServiceManager::sharedInstance().socialServiceForName(serviceName);
    // A name with no registered service counts as logged off and gets the "_disabled" icon.
    const bool loggedIn = service != nullptr && service->isLoggedIn();
    lang::log::write(kSocialLogTag, lang::log::Debug, "updateButtonforService: %s %s", serviceName.c_str(),
                     loggedIn ? "logged in" : "logged off");
    m_iconName = loggedIn ? lowercased(serviceName) : lowercased(serviceName + "_disabled");
    m_serviceIcon.SetImage(uikit::Image::Named(SocialServiceUtils::getImagePath(m_iconName)));
    m_selected = loggedIn;
}

void ServiceSelectionButton::socialServiceLoggedInDidChange()
{
    updateButton();
}

}
