#include "Classes/LifeCycleListeners.h"

namespace
{
void Observe(const void* listener, const char* name, const ListenerHandler& handler)
{
    if (handler)
        uikit::NotificationCenter::Default().AddObserver(listener, name, handler);
}
}  // namespace

void RegisterLifeCycleListener(const void* listener, const LifeCycleListener& handlers)
{
    Observe(listener, uikit::kApplicationDidFinishLaunchingNotification, handlers.didFinishLaunching);
    Observe(listener, uikit::kApplicationDidBecomeActiveNotification, handlers.didBecomeActive);
    Observe(listener, uikit::kApplicationWillResignActiveNotification, handlers.willResignActive);
    Observe(listener, uikit::kApplicationDidEnterBackgroundNotification, handlers.didEnterBackground);
    Observe(listener, uikit::kApplicationWillEnterForegroundNotification, handlers.willEnterForeground);
    Observe(listener, uikit::kApplicationWillTerminateNotification, handlers.willTerminate);
}

void RegisterAppDelegateListener(const void* listener, const AppDelegateListener& handlers)
{
    RegisterLifeCycleListener(listener, handlers);
    Observe(listener, "kZelvoDidRegisterForRemoteNotificationsWithDeviceToken",
            handlers.didRegisterForRemoteNotificationsWithDeviceToken);
    Observe(listener, "kZelvoDidFailToRegisterForRemoteNotificationsWithError",
            handlers.didFailToRegisterForRemoteNotificationsWithError);
    Observe(listener, "kZelvoDidReceiveRemoteNotification", handlers.didReceiveRemoteNotification);
    Observe(listener, "kZelvoDidReceiveLocalNotification", handlers.didReceiveLocalNotification);
    Observe(listener, "kZelvoOnOpenURL", handlers.onOpenURL);
    Observe(listener, uikit::kApplicationDidReceiveMemoryWarningNotification,
            handlers.applicationDidReceiveMemoryWarning);
    Observe(listener, uikit::kApplicationSignificantTimeChangeNotification, handlers.applicationSignificantTimeChange);
    Observe(listener, uikit::kApplicationWillChangeStatusBarFrameNotification,
            handlers.applicationWillChangeStatusBarFrame);
    Observe(listener, uikit::kApplicationWillChangeStatusBarOrientationNotification,
            handlers.applicationWillChangeStatusBarOrientation);
}
