#pragma once
// Native plug-ins listen to the application's life cycle and to the shell's
// own notifications: a listener gives a handler for each event it wants (the
// others stay empty and are not registered). There is no unregistration.

#include <functional>

#include "Platform/UIKit/NotificationCenter.h"

typedef std::function<void(const uikit::Notification&)> ListenerHandler;

struct LifeCycleListener
{
    ListenerHandler didFinishLaunching;
    ListenerHandler didBecomeActive;
    ListenerHandler willResignActive;
    ListenerHandler didEnterBackground;
    ListenerHandler willEnterForeground;
    ListenerHandler willTerminate;
};

struct AppDelegateListener : LifeCycleListener
{
    ListenerHandler didRegisterForRemoteNotificationsWithDeviceToken;
    ListenerHandler didFailToRegisterForRemoteNotificationsWithError;
    ListenerHandler didReceiveRemoteNotification;
    ListenerHandler didReceiveLocalNotification;
    ListenerHandler onOpenURL;
    ListenerHandler applicationDidReceiveMemoryWarning;
    ListenerHandler applicationSignificantTimeChange;
    ListenerHandler applicationWillChangeStatusBarFrame;
    ListenerHandler applicationWillChangeStatusBarOrientation;
};

void RegisterLifeCycleListener(const void* listener, const LifeCycleListener& handlers);
void RegisterAppDelegateListener(const void* listener, const AppDelegateListener& handlers);
