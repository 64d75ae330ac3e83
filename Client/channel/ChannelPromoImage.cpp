/*
 * Runs one blocking load and decode on a detached thread, then posts the image to the event pump,
 * where the delegate is called. The thread works on copies of the address and the name and holds
 * Target weakly, so it does not touch the loader itself. The loader keeps the lasting reference to
 * Target, and the delegate is looked up only when the posted call runs; an image already queued is
 * therefore still dropped once the loader is gone or its delegate cleared.
 */
#include "Client/channel/ChannelPromoImage.h"

#include <exception>
#include <vector>

#include "Client/channel/ChannelConstants.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Functor.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/net/URLLoading.h"

namespace channel {

// Who hears of the image; the loading thread holds it weakly.
struct ChannelPromoImage::Target
{
    Loaded loaded;
};

namespace {

void logImage(const std::string& text, lang::SourcePlace where = lang::SourcePlace::current())
{
    lang::log::write({names::LogTag, where}, lang::log::Warning, "%s", text.c_str());
}

}

ChannelPromoImage::ChannelPromoImage(const std::string& url, const std::string& name, const Loaded& loaded)
    : m_name(name), m_target(std::make_shared<Target>())
{
    m_target->loaded = loaded;
    const std::weak_ptr<Target> target = m_target;
    auto load = [url, name, target]() {
        net::URLRequest request;
        request.url = url;
        request.timeoutMillis = TimeoutMillis;
        const net::URLResponse response = net::loadURL(request);
        // Two kinds of failure meet here: a load that got no answer logs its error text, while an
        // answer such as 404 logs its status number.
        if (!response.ok || response.status != 200)
        {
            logImage("ChannelPromoImage: the image of " + name + " did not load: " +
                     (response.ok ? "status " + std::to_string(response.status) : response.error));
            return;
        }
        std::string error;
        const uikit::ImagePtr image =
            uikit::Image::FromData(std::vector<uint8_t>(response.body.begin(), response.body.end()), error);
        if (!image)
        {
            logImage("ChannelPromoImage: the image of " + name + " is not a PNG or JPEG image: " + error);
            return;
        }
        lang::event::post(lang::event::processEvent, std::function<void()>([target, name, image]() {
                              const std::shared_ptr<Target> alive = target.lock();
                              if (alive && alive->loaded)
                                  alive->loaded(name, image);
                          }));
    };
    // A thread that cannot be started is logged, not thrown: the loader is still constructed, but
    // its delegate is not called.
    try
    {
        lang::Thread worker(lang::Functor(load), false);
    }
    catch (const std::exception& error)
    {
        logImage(std::string("ChannelPromoImage: no loading thread: ") + error.what());
    }
}

ChannelPromoImage::~ChannelPromoImage() = default;

void ChannelPromoImage::clearDelegate()
{
    m_target->loaded = nullptr;
}

}
