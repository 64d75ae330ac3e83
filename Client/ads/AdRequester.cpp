/*
 * Runs the network side of one placement. A fetch moves the state to Fetching, sends the form and
 * ends in Ready or Failed, and the tracking calls all pass through sendTrackingEvent. Results
 * leave as posted events, while m_mutex guards the state and the tracking parameters and is not
 * held during a request. The user agent line is shared by all requesters under a mutex of its own.
 */
#include "Client/ads/AdRequester.h"

#include <mutex>

#include "Client/ads/AdAnswers.h"
#include "Client/ads/AdParameters.h"
#include "Client/ads/AdsRequest.h"
#include "Client/ads/Config.h"
#include "Client/ads/DeviceFunctions.h"
#include "Client/core/Body.h"
#include "Client/core/HttpClientScope.h"
#include "Client/identity/Identity.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/StringUtil.h"

namespace svc {
namespace ads {

namespace {

const char* const RequesterTag = "Ads/Ad";
const char* const UserAgentPrefix = "User-Agent: ";

struct UserAgent
{
    std::mutex mutex;
    std::string headerLine;
};

UserAgent& userAgent()
{
    // Created on first use and never deleted, so a thread still sending while the process exits
    // finds it intact.
    static UserAgent* agent = new UserAgent();
    return *agent;
}

// An empty line means not read yet. A read that yields nothing leaves it empty, so the next
// requester constructed tries again.
void readUserAgentOnce()
{
    UserAgent& agent = userAgent();
    std::lock_guard<std::mutex> lock(agent.mutex);
    if (!agent.headerLine.empty())
        return;
    if (!canReadUserAgent())
    {
        // The bare prefix is not empty, which ends further attempts; requests then carry the
        // header without a value.
        agent.headerLine = UserAgentPrefix;
        return;
    }
    const std::string text = readWebViewUserAgent();
    if (!text.empty())
        agent.headerLine = UserAgentPrefix + text;
}

net::HttpResponse send(Config& config, const AdsRequest& request)
{
    return HttpClientScope().sendRequest(*config.getIdentity()->getIdentityBase(), request,
                                         IdentityBase::DeviceTokenFallback, false);
}

}

AdRequester::AdRequester(const std::string& placement, Config* config)
    : m_placement(placement), m_state(Idle), m_config(config)
{
    readUserAgentOnce();
}

AdRequester::~AdRequester() = default;

// Setting Fetching under the lock makes a second call return at once, and this also keeps the
// passback members, used below without the lock, to one thread at a time.
void AdRequester::fetch(int width, int height, bool usePassback, bool wasShown)
{
    {
        lang::Mutex::Lock lock(m_mutex);
        if (m_state == Fetching)
            return;
        changeState(Fetching, Parameters());
    }
    try
    {
        m_config->ensureInitialized();
        AdsRequest request("ad");
        FormParams parameters = m_config->getRequestParameters(m_placement);
        appendFormParam(parameters, "ctx", m_placement);
        // Moves the stored token to m_passbackInfo, which later fetches keep sending as "pi" until
        // another usePassback replaces it. With token A stored, a passback fetch sends A, and so
        // does a plain fetch after it.
        if (usePassback)
        {
            m_passbackInfo = m_passback;
            m_passback.clear();
        }
        if (!m_passbackInfo.empty())
            appendFormParam(parameters, "pi", m_passbackInfo);
        // Reports whether the previous ad was shown, but only when a token is held, either from
        // the last answer or for sending now.
        if (!m_passback.empty() || !m_passbackInfo.empty())
            appendFormParam(parameters, "ps", wasShown ? "true" : "false");
        if (width > 0 && height > 0)
        {
            appendFormParam(parameters, "vw", lang::toString(width));
            appendFormParam(parameters, "vh", lang::toString(height));
        }
        request.setBody(FormDataBody(parameters));
        addUserAgentHeader(request);
        const Parameters response = readAdAnswer(send(*m_config, request).body);
        // Each answer that could be read replaces the token, with "" when it brings none; a failed
        // request leaves it alone.
        m_passback = textParameter(response, "passback");
        const bool hasType = hasParameter(response, "type");
        if (hasType && textParameter(response, "category") == "direct-ad")
            m_config->countDirectAd();
        lang::Mutex::Lock lock(m_mutex);
        // The state is Fetching here, so the change is posted even when the previous fetch ended
        // the same way. An answer without "type" counts as Failed but still delivers its map,
        // unlike the failures caught below.
        changeState(hasType ? Ready : Failed, response);
    }
    catch (const std::exception& e)
    {
        lang::log::write(RequesterTag, lang::log::Error, "%s failed: %s", m_placement.c_str(), e.what());
        lang::Mutex::Lock lock(m_mutex);
        changeState(Failed, Parameters());
    }
}

void AdRequester::trackImage(const std::string& adId)
{
    sendTrackingEvent("track/image", "adId", adId, -1);
}

void AdRequester::trackLink(const std::string& linkId)
{
    sendTrackingEvent("track/link", "linkId", linkId, -1);
}

void AdRequester::trackVideo(const std::string& adId, int percentComplete)
{
    sendTrackingEvent("track/video", "adId", adId, percentComplete);
}

void AdRequester::trackLink(const std::string& linkId, int percentComplete)
{
    sendTrackingEvent("track/link", "linkId", linkId, percentComplete);
}

void AdRequester::sendTrackingEvent(const std::string& path, const std::string& idKey, const std::string& id,
                                    int percentComplete)
{
    // No request is made and no trackingEventSent follows, whereas a request that fails does post
    // one with success false.
    if (id.empty())
    {
        lang::log::write(RequesterTag, lang::log::Error, "%s called with an empty id", path.c_str());
        return;
    }
    try
    {
        AdsRequest request(path);
        FormParams parameters;
        appendFormParam(parameters, "ctx", m_placement);
        Config::appendDeviceIdentifier(parameters);
        appendFormParam(parameters, idKey, id);
        // 0 percent is a real value and is sent; only -1 leaves the member out.
        if (percentComplete != -1)
            appendFormParam(parameters, "percentComplete", lang::toString(percentComplete));
        StringMap values = Config::getDeviceParameters();
        {
            lang::Mutex::Lock lock(m_mutex);
            // insert keeps entries that exist, so a tracking parameter cannot replace a device
            // value of the same name.
            values.insert(m_trackingParameters.begin(), m_trackingParameters.end());
        }
        // A tracking value may not bring back an advertising identifier the device withholds.
        Config::applyAdvertisingParameters(values);
        // Assigned after the merge, so the screen size wins over tracking parameters called
        // "width" or "height".
        values["width"] = lang::toString(m_config->getScreenWidth());
        values["height"] = lang::toString(m_config->getScreenHeight());
        appendFormParam(parameters, "cs", jsonObjectText(values));
        appendFormParam(parameters, "sdk", Config::SdkVersion);
        request.setBody(FormDataBody(parameters));
        addUserAgentHeader(request);
        const std::string voucher = readVoucherId(send(*m_config, request).body);
        lang::event::post(trackingEventSent, m_placement, path, true, voucher);
    }
    catch (const std::exception& e)
    {
        lang::event::post(trackingEventSent, m_placement, path, false, std::string());
        lang::log::write(RequesterTag, lang::log::Error, "%s for %s failed: %s", path.c_str(), m_placement.c_str(),
                         e.what());
    }
}

AdRequester::State AdRequester::getState()
{
    lang::Mutex::Lock lock(m_mutex);
    return m_state;
}

void AdRequester::setTrackingParameters(const Parameters& values)
{
    lang::Mutex::Lock lock(m_mutex);
    m_trackingParameters = values;
}

std::string AdRequester::userAgentHeader()
{
    UserAgent& agent = userAgent();
    std::lock_guard<std::mutex> lock(agent.mutex);
    return agent.headerLine;
}

void AdRequester::addUserAgentHeader(ServiceRequest& request)
{
    const std::string line = userAgentHeader();
    if (!line.empty())
        request.addHeader(line);
}

// A repeated state posts nothing. Posting under m_mutex is possible because the event is only
// queued: a listener runs later from the pump and can call getState then.
void AdRequester::changeState(State state, const Parameters& response)
{
    if (m_state == state)
        return;
    m_state = state;
    lang::event::post(stateChanged, m_placement, state, response);
}

}
}
