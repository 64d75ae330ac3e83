#pragma once
// The view of an ad that the application draws itself: it downloads the
// creative named by "content" into a cache of its own and hands the bytes
// with their MIME type to the application's renderer. It reports Ready when
// the renderer took the creative and Unavailable when there is nothing to
// draw (no creative, a failed or empty download, or a renderer that refused
// it). The application shows and hides the creative itself, so show, hide
// and isVisible do nothing.

#include <string>

#include "Client/ads/Ads.h"
#include "Client/ads/View.h"
#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class ContentCache;

namespace ads {

class RendererView : public View
{
public:
    static const size_t CacheBytes = 5242880;

    // `name` is the placement's, which also names the view's cache.
    RendererView(ViewListener* listener, const Ads::Renderer& renderer, const std::string& name);
    ~RendererView() override;

    void load(const Parameters& params) override;
    bool show() override { return false; }
    bool hide() override { return false; }
    bool isVisible() override { return false; }
    void unload() override { m_loaded = false; }
    bool isLoading() override { return m_loading; }

    bool isLoaded() const { return m_loaded; }

    // By the extension of the cached file: "image/png", "image/jpg" (for jpg
    // and jpeg), "application/json", else "application/octet-stream".
    static std::string mimeTypeOf(const std::string& path);

private:
    void onDownloadFinished(const std::string& url, bool success);
    // Reported on the next pump, while this view lives.
    void reportUnavailableLater();

    Ads::Renderer m_renderer;
    std::string m_name;
    std::string m_contentUrl;
    bool m_loaded;
    bool m_loading;
    lang::Ptr<ContentCache> m_cache;
    lang::Ptr<lang::event::Link> m_cacheLink;
};

}
}
