#include "Client/channel/ChannelWebView.h"

#include <exception>

#include "Client/channel/ChannelConfig.h"
#include "Client/channel/ChannelModel.h"
#include "Client/channel/ChannelWebViewListener.h"
#include "Quillon/source/lang/Format.h"
#include "Quillon/source/util/JSON.h"

namespace channel {

namespace {

const char* const kPlatformVersion = "3.1";
const char* const kApi = "Tamber.Front.Channel.API.";

std::string numberText(double value)
{
    return lang::Format("{0}", value).format();
}

std::string compactText(const util::JSON& value)
{
    return value.toString(false);
}

}

ChannelWebView::ChannelWebView(int32_t x, int32_t y, int32_t width, int32_t height,
                               ChannelWebViewListener* listener)
    : m_webView(new pf::WebView(x, y, width, height, false)), m_listener(listener)
{
    m_webView->setListener(this);
}

ChannelWebView::~ChannelWebView()
{
    m_webView->setListener(nullptr);
}

void ChannelWebView::loadUrl(const std::string& url) { m_webView->loadUrl(url); }
void ChannelWebView::show() { m_webView->show(); }
void ChannelWebView::hide() { m_webView->hide(); }
bool ChannelWebView::runsPageScripts() const { return m_webView->runsPageScripts(); }

void ChannelWebView::onPageLoaded(bool loaded, const std::string& title, pf::WebView*)
{
    if (m_listener)
        m_listener->onPageLoaded(loaded, title);
}

int ChannelWebView::shouldOpenUrl(const std::string& url, pf::WebView*)
{
    return m_listener ? m_listener->shouldLoadUrl(url) : 0;
}

void ChannelWebView::onJavaScriptCall(const std::string& message, pf::WebView*)
{
    if (m_listener)
        m_listener->onJavaScriptCall(message);
}

std::string ChannelWebView::initDocument(const ChannelConfig* config, const ChannelModel* model,
                                         const std::string& lastOpenedTimestamp, const std::string& accessToken,
                                         const std::string& clientId, const std::string& groupId)
{
    try
    {
        util::JSON watched;
        if (model)
            for (const auto& [videoId, group] : model->getWatchedVideos(groupId))
                watched[videoId] = 1;
        util::JSON document;
        document["url"] = config ? config->getBaseUrl() : std::string();
        document["platformVersion"] = kPlatformVersion;
        document["watchedVideos"] = watched;
        document["lastOpenedTimestamp"] = lastOpenedTimestamp;
        document["accessToken"] = accessToken;
        document["clientId"] = clientId;
        document["groupId"] = groupId;
        const std::string opening = config ? config->getParams().opening : std::string();
        if (!opening.empty())
            document["opening"] = opening;
        return compactText(document);
    }
    catch (const std::exception&)
    {
        return std::string();
    }
}

std::string ChannelWebView::escapeScriptString(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out;
}

void ChannelWebView::onInitialized(const ChannelConfig* config, const ChannelModel* model,
                                   const std::string& lastOpenedTimestamp, const std::string& accessToken,
                                   const std::string& clientId, const std::string& groupId)
{
    const std::string document = initDocument(config, model, lastOpenedTimestamp, accessToken, clientId, groupId);
    executeJavaScript(std::string(kApi) + "v2.onInitialized(" + document + ")");
}

void ChannelWebView::onVideoWatched(const std::string& videoId, uint32_t watched)
{
    executeJavaScript(std::string(kApi) + "onVideoWatched(\"" + escapeScriptString(videoId) + "\", " +
                      numberText(watched) + ")");
}

void ChannelWebView::onVideoPlayerError(uint32_t code)
{
    executeJavaScript(std::string(kApi) + "onVideoPlayerError(" + numberText(code) + ")");
}

void ChannelWebView::onAccessTokenUpdated(const std::string& token)
{
    executeJavaScript(std::string(kApi) + "onAccessTokenUpdated(\"" + escapeScriptString(token) + "\")");
}

void ChannelWebView::onActivated(bool active)
{
    executeJavaScript(std::string(kApi) + "onActivated(" + (active ? "true" : "false") + ")");
}

void ChannelWebView::openChannel(const std::string& channelId, const std::string& groupId)
{
    util::JSON argument;
    argument["channelId"] = channelId;
    argument["groupId"] = groupId;
    executeJavaScript(std::string(kApi) + "openChannel(" + compactText(argument) + ")");
}

void ChannelWebView::openDefaultView(const std::string& groupId)
{
    util::JSON argument;
    argument["groupId"] = groupId;
    executeJavaScript(std::string(kApi) + "v2.openDefaultView(" + compactText(argument) + ")");
}

void ChannelWebView::onBackKeyUp() { executeJavaScript(std::string(kApi) + "onBackKeyUp()"); }
void ChannelWebView::showPage() { executeJavaScript(std::string(kApi) + "show()"); }
void ChannelWebView::dim() { executeJavaScript(std::string(kApi) + "dim()"); }
void ChannelWebView::reloadData() { executeJavaScript(std::string(kApi) + "reloadData()"); }
void ChannelWebView::showBackButton() { executeJavaScript(std::string(kApi) + "showBackButton()"); }

void ChannelWebView::executeJavaScript(const std::string& script)
{
    m_webView->executeJavaScript(script);
}

}
