#pragma once
// The two notifications a service with its own login state posts on the
// default notification centre, with itself (its BaseSocialService address) as
// the object and no user information.

namespace svc {

class BaseSocialService;

extern const char* const kSocialServiceLoggedInNotification;  // after a successful login
extern const char* const kSocialServiceDidLogoutNotification;  // after a logout

void postSocialServiceNotification(const char* name, const BaseSocialService* service);

}
