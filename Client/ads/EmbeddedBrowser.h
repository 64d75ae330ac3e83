#pragma once
// The in-app browser in which an ad's landing page opens: the browser screen
// of the presentation layer (VTRBrowserController), unless a test puts
// another screen in its place. The browser calls its hidden callback each
// time its screen has left. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "Quillon/source/lang/Object.h"

namespace svc {
namespace ads {

class EmbeddedBrowser : public lang::Object
{
public:
    // The screen of the browser: it loads a page and presents itself.
    class Controller
    {
    public:
        virtual ~Controller();
        virtual void load(const std::string& url) = 0;
        virtual void present() = 0;
    };
    using ControllerMaker = std::function<Controller*(const std::function<void()>& onHidden)>;

    // An empty maker restores the browser screen.
    static void setControllerMaker(const ControllerMaker& maker);

    explicit EmbeddedBrowser(const std::function<void()>& onHidden);
    ~EmbeddedBrowser() override;

    void load(const std::string& url);
    void show();

private:
    std::unique_ptr<Controller> m_controller;
};

}
}
