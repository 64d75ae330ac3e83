#pragma once
// The kind of a navigation that a web page view offers its delegate.

namespace webnavigation
{
enum NavigationType
{
    kNavigationTypeLinkClicked = 0,
    kNavigationTypeFormSubmitted = 1,
    kNavigationTypeBackForward = 2,
    kNavigationTypeReload = 3,
    kNavigationTypeFormResubmitted = 4,
    kNavigationTypeOther = 5,
};
}  // namespace webnavigation
