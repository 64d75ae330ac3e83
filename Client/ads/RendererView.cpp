/*
 * Turns a creative's web address into a call of the application's renderer. load checks the
 * address and starts a fetch in the view's own cache; the cache's completion event then leads to
 * onDownloadFinished, which runs the renderer and tells the listener the result. m_contentUrl
 * links the two steps, as only a completion for the address of the latest load counts.
 */
#include "Client/ads/RendererView.h"

#include "Client/ads/AdParameters.h"
#include "Client/ads/AdRequester.h"
#include "Client/ads/DeferredCall.h"
#include "Client/ads/UrlSchemes.h"
#include "Client/ads/ViewAcceptance.h"
#include "Client/core/ContentCache.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/StringUtil.h"

namespace svc {
namespace ads {

RendererView::RendererView(ViewListener* listener, const Ads::Renderer& renderer, const std::string& name)
    : View(listener), m_renderer(renderer), m_name(name), m_loaded(false), m_loading(false),
      m_cache(new ContentCache(name, CacheBytes))
{
    const std::string userAgent = AdRequester::userAgentHeader();
    // With no user agent the list stays empty, so no blank header line is set.
    m_cache->setHeaders(userAgent.empty() ? std::vector<std::string>() : std::vector<std::string>{userAgent});
    m_cacheLink = lang::event::listen(m_cache->fetchCompleted(), [this](const std::string& url, bool success) {
        onDownloadFinished(url, success);
    });
    canLoad = &isRendererAd;
}

RendererView::~RendererView()
{
    // The cache's callback holds a bare this, so the link is given up before the members it uses
    // are destroyed.
    m_cacheLink = nullptr;
}

void RendererView::load(const Parameters& params)
{
    m_loaded = false;
    const auto content = params.find("content");
    if (content == params.end() || !isWebUrl(content->second))
    {
        // Nothing to download: say so, or the placement would wait for an answer that never comes.
        m_contentUrl.clear();
        m_loading = false;
        lang::log::write("Ads/RendererView", lang::log::Error, "No web address of a creative for %s", m_name.c_str());
        reportUnavailableLater();
        return;
    }
    // Address and flag are set before the fetch starts, so a completion that arrived during the
    // call would still match.
    m_contentUrl = content->second;
    m_loading = true;
    m_cache->fetchData(m_contentUrl);
}

void RendererView::onDownloadFinished(const std::string& url, bool success)
{
    // After load(A) and then load(B), the end of A is dropped here and m_loading stays true for B.
    // A load without a usable address clears m_contentUrl, which shuts out older downloads too.
    if (url != m_contentUrl)
        return;
    const std::string mimeType = mimeTypeOf(m_cache->getFilePath(url));
    const std::vector<char> bytes = m_cache->takeData(url);
    m_loading = false;
    if (success && !bytes.empty())
        m_loaded = m_renderer(m_name, mimeType, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    else
        m_loaded = false;
    // Both flags are final by now, so a listener that asks isLoaded or isLoading from within this
    // report gets the right answer.
    listener->onViewStateChanged(this, m_loaded ? Ads::Ready : Ads::Unavailable);
}

void RendererView::reportUnavailableLater()
{
    postWhileAlive(*this, [this]() { listener->onViewStateChanged(this, Ads::Unavailable); });
}

std::string RendererView::mimeTypeOf(const std::string& path)
{
    // The folder part is cut off first, so the dot in "/a.b/file" is not taken for the start of an
    // extension.
    const size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind('.');
    // At most four characters count as an extension: "photo.jpeg" has 10 - 5 - 1 = 4 and passes,
    // while a longer ending is treated as none. Case does not matter, so "A.PNG" is a png.
    const std::string extension =
        dot == std::string::npos || file.size() - dot - 1 > 4 ? std::string() : lang::toLower(file.substr(dot + 1));
    if (extension == "png")
        return "image/png";
    if (extension == "jpg" || extension == "jpeg")
        return "image/jpg";
    if (extension == "json")
        return "application/json";
    return "application/octet-stream";
}

}
}
