#include "Client/ads/EmbeddedBrowser.h"

#include <mutex>

#include "Client/ads/RecordingBrowserController.h"

namespace svc {
namespace ads {

namespace {

std::mutex g_makerMutex;
EmbeddedBrowser::ControllerMaker g_maker;

}

EmbeddedBrowser::Controller::~Controller() = default;

void EmbeddedBrowser::setControllerMaker(const ControllerMaker& maker)
{
    std::lock_guard<std::mutex> lock(g_makerMutex);
    g_maker = maker;
}

EmbeddedBrowser::EmbeddedBrowser(const std::function<void()>& onHidden)
{
    ControllerMaker maker;
    {
        std::lock_guard<std::mutex> lock(g_makerMutex);
        maker = g_maker;
    }
    m_controller.reset(maker ? maker(onHidden) : new RecordingBrowserController(onHidden));
}

EmbeddedBrowser::~EmbeddedBrowser() = default;

void EmbeddedBrowser::load(const std::string& url)
{
    m_controller->load(url);
}

void EmbeddedBrowser::show()
{
    m_controller->present();
}

}
}
