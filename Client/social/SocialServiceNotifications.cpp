/*
 * Announces a service's login and logout as a notification name plus an untyped pointer.
 */
#include "Client/social/SocialServiceNotifications.h"

#include "Platform/UIKit/NotificationCenter.h"

namespace svc {

const char* const kSocialServiceLoggedInNotification = "com.tamber.svc:SocialServiceLoggedInNotification";
const char* const kSocialServiceDidLogoutNotification = "com.tamber.svc:SocialServiceDidLogoutNotification";

void postSocialServiceNotification(const char* name, const BaseSocialService* service)
{
    // The address is that of the BaseSocialService part, so observers should compare it with a
    // pointer of that type.
    uikit::NotificationCenter::Default().Post(name, static_cast<const void*>(service));
}

}
