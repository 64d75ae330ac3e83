/*
 * Sets the Viewtally package up once per process and from then on reports the application's
 * foreground changes to it. The first load marks the process as loaded and hands setUp to the main
 * run loop, or calls it directly when there is none; setUp configures the package and adds the two
 * observers.
 */
#include "Client/apptrack/Viewtally/ViewtallySdk.h"

#include <memory>

#include "Platform/AppTrackPackages/Viewtally/Viewtally.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"

namespace svc {

namespace {

bool s_loaded = false;
// Who observes the application's notifications for the package.
const char s_observer = 0;

void setUp(const std::string& customer, const std::string& secret, bool debugMode)
{
    viewtally::SetAppContext();
    viewtally::SetDebug(debugMode);
    viewtally::SetCustomerC2(customer);
    viewtally::SetPublisherSecret(secret);
    // Reported by hand, since the observers added below hear only later notifications.
    viewtally::OnEnterForeground();
    uikit::NotificationCenter& center = uikit::NotificationCenter::Default();
    center.AddObserver(&s_observer, uikit::kApplicationWillResignActiveNotification,
                       [](const uikit::Notification&) { viewtally::OnExitForeground(); });
    center.AddObserver(&s_observer, uikit::kApplicationDidBecomeActiveNotification,
                       [](const uikit::Notification&) { viewtally::OnEnterForeground(); });
}

}

void ViewtallySdk::registerClass()
{
    classregistry::registerClass("ViewtallySdk", []() { return std::make_shared<ViewtallySdk>(); },
                                 {AppTrackSdkInterfaceProtocol});
}

void ViewtallySdk::unregisterClass()
{
    classregistry::unregisterClass("ViewtallySdk");
}

void ViewtallySdk::forgetProcessState()
{
    s_loaded = false;
    // The observers were added under this address, which serves only as their key.
    uikit::NotificationCenter::Default().RemoveObserver(&s_observer);
}

void ViewtallySdk::load(const std::string& appId, const std::string& publisherId, bool debugMode)
{
    if (s_loaded)
        return;
    // Set before the task is queued, so a second load that comes before the loop runs it is turned
    // away too.
    s_loaded = true;
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr)
    {
        setUp(appId, publisherId, debugMode);
        return;
    }
    // The strings are captured by copy, because the task runs after this call has returned.
    loop->PerformAfterDelay([appId, publisherId, debugMode]() { setUp(appId, publisherId, debugMode); }, 0.0);
}

}
