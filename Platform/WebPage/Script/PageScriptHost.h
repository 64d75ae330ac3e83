#pragma once
// What a page's scripts reach of the view that shows the page.

#include <string>

namespace webpage
{
class PageScriptHost
{
public:
    // An IFRAME of the page was given a source, in the order the page did it.
    virtual void FrameNavigation(const std::string& url) = 0;
    // The page's document changed: its markup now.
    virtual void DocumentChanged(const std::string& markup) = 0;
    // The page set its location.
    virtual void Navigate(const std::string& url) = 0;
    virtual std::string DocumentURL() const = 0;
    virtual std::string UserAgent() const = 0;
    // The view that shows the page is on the screen (ShownOnScreen.h); off it, the page's timers are held back.
    virtual bool IsShown() const = 0;

protected:
    ~PageScriptHost() = default;
};
}  // namespace webpage
