/*
 * Builds the channel service's requests and runs each exchange on a thread of its own. A public
 * method checks its identifiers and builds the request on the calling thread; startWorker then
 * sends it and turns the answer, or a thrown exception, into one function for the pumping thread.
 * Workers capture the identity and the request but not this object, so they may outlive it.
 * Content and count results are dropped when the object is gone, whereas results for service
 * addresses run regardless. A refused request also answers through its failure callback, so a
 * caller waiting for an answer gets one while the object lives.
 */
#include "Client/channel/ChannelRequests.h"

#include <atomic>
#include <optional>
#include <variant>

#include "Client/channel/ChannelConfig.h"
#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelStrings.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/PostCallback.h"
#include "Client/core/ServiceRequest.h"
#include "Client/core/ValueText.h"
#include "Platform/UIKit/Bundle.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/pf/DeviceInfo.h"
#include "Quillon/source/pf/Locale.h"
#include "Quillon/source/util/JSON.h"

namespace channel {

namespace {

// Atomic because a drop can be counted on a worker thread or on the pumping thread.
std::atomic<int32_t> droppedResults{0};

std::string bundleIdentifier()
{
    const std::optional<uikit::PropertyValue> value = uikit::Bundle::Main().GetInfoValue("CFBundleIdentifier");
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}

// Runs the result on the pumping thread unless its object is gone by then.
void postResult(const std::weak_ptr<int>& alive, const std::function<void()>& result)
{
    const int* owner = nullptr;
    if (const std::shared_ptr<int> living = alive.lock())
        owner = living.get();
    // The object's life is tested twice: here, before queueing, and again when the queued call
    // runs, since it may be destroyed in between. A result is counted as dropped at one of the two
    // places, not at both.
    if (owner == nullptr)
    {
        ++droppedResults;
        return;
    }
    svc::postCallback(owner, [alive, result]() {
        if (alive.expired())
        {
            ++droppedResults;
            return;
        }
        if (result)
            result();
    });
}

// Runs the result on the pumping thread with no owner: it runs even when its object is gone.
void postUnownedResult(const std::function<void()>& result)
{
    lang::event::post(lang::event::processEvent, [result]() {
        if (result)
            result();
    });
}

// The channel's documents are read whole; a larger answer fails the request before it is held.
const uint64_t DocumentBytes = uint64_t(4) << 20;

// The status must be 200 exactly; sendRequestWithRetry already threw for the others outside 2xx.
std::string send(svc::IdentityBase& identity, svc::ServiceRequest request)
{
    // The request was taken by value, so the limit is set on this copy and not on the caller's.
    // DocumentBytes is 4 << 20, that is 4194304 bytes.
    request.setBodyLimit(DocumentBytes);
    svc::HttpClientScope scope;
    const net::HttpResponse response = scope.sendRequestWithRetry(identity, request, svc::IdentityBase::OwnTokenOnly);
    // An answer such as 204 also ends here as an exception, which startWorker turns into the
    // failure callback.
    if (response.statusCode != 200)
        throw svc::Exception(response.body, response.statusCode);
    return response.body;
}

// One detached thread: the exchange, then exactly one result handed to `deliver`.
void startWorker(const std::function<std::function<void()>()>& exchange, const std::function<void()>& failure,
                 const std::function<void(const std::function<void()>&)>& deliver)
{
    // The exchange returns a function and does not call the caller's callback itself, so the
    // network work stays on this thread and the callback runs on the pumping one. An exception of
    // any type selects failure, and deliver is called once after either outcome.
    lang::Thread worker(lang::Functor([exchange, failure, deliver]() {
                            std::function<void()> result;
                            try
                            {
                                result = exchange();
                            }
                            catch (...)
                            {
                                result = failure;
                            }
                            deliver(result);
                        }),
                        false);
}

// Delivery through the object's lifetime guard.
std::function<void(const std::function<void()>&)> ownedBy(const std::weak_ptr<int>& alive)
{
    return [alive](const std::function<void()>& result) { postResult(alive, result); };
}

// Checks the pieces from index from onwards. A list with nothing at that index is refused, so an
// empty range does not pass as checked.
bool safePathPieces(const std::vector<std::string>& pieces, size_t from)
{
    if (pieces.size() <= from)
        return false;
    for (size_t i = from; i < pieces.size(); ++i)
    {
        if (!isSafeIdentifier(pieces[i]))
            return false;
    }
    return true;
}

}

// Null arguments are refused here, so the other methods use the configuration and the identity
// without testing them.
ChannelRequests::ChannelRequests(ChannelConfig* config, svc::IdentityBase* identity)
    : m_config(config), m_identity(identity), m_alive(std::make_shared<int>(0))
{
    if (config == nullptr)
        throw svc::Exception("ChannelRequests::ChannelRequests: Invalid 'config' argument.");
    if (identity == nullptr)
        throw svc::Exception("ChannelRequests::ChannelRequests: Invalid 'identity' in config.");
}

ChannelRequests::~ChannelRequests()
{
    // The token's address is the owner that postResult passed to postCallback, so it has to be
    // used here while m_alive still exists.
    svc::removeCallbackOwner(m_alive.get());
}

int32_t ChannelRequests::droppedResultCount()
{
    return droppedResults.load();
}

void ChannelRequests::logRefusal(const char* why)
{
    lang::log::write(names::LogTag, lang::log::Warning, "%s", why);
}

// Logs a refusal and queues the failure callback instead of calling it directly, so a refused
// request answers by the same route as a failed one.
void ChannelRequests::postFailure(const Done& failure, const char* why) const
{
    logRefusal(why);
    postResult(m_alive, failure);
}

// The locale comes from the configuration, else from the first preferred language, else it is
// en_EN; an empty first language counts as none. The configured address is expected without a
// query, because the question mark is added here.
std::string ChannelRequests::frontPageBase() const
{
    std::string locale = m_config->getParams().locale;
    if (locale.empty())
    {
        const std::vector<std::string> languages = pf::Locale().getPreferedLanguages();
        locale = languages.empty() || languages.front().empty() ? "en_EN" : languages.front();
    }
    return m_config->getFrontUrl() + "?" + m_config->getDeviceQuery() + "&locale=" + svc::urlEncode(locale);
}

void ChannelRequests::getChannelFrontUrl(const std::string& groupId, const TextSuccess& success, const Done& failure)
{
    // Nothing of it needs the network: the token reaches the page in its init document.
    const std::string address = frontPageBase() + "&bundleId=" + svc::urlEncode(bundleIdentifier()) +
                                "&groupId=" + svc::urlEncode(groupId);
    // The address is built now and captured by value, so later changes to the configuration do not
    // alter it.
    postResult(m_alive, [success, address]() {
        if (success)
            success(address);
    });
    (void)failure;
}

// The order of the tests matters: the configured group is tried first, then the default one, and
// any other group makes its own path. A group g42 with video v7 gives g42, the videos suffix and
// then /v7. Both identifiers go in unescaped, so the caller must have checked them.
std::string ChannelRequests::contentPath(const std::string& groupId, const std::string& videoId) const
{
    std::string path;
    if (m_config->isGvcEnabled() && groupId == m_config->getGvcGroupId())
        path = names::GamingVideosPath;
    else if (groupId == names::DefaultGroup)
        path = names::ContentVideosPath;
    else
        path = groupId + names::VideosSuffix;
    if (!videoId.empty())
        path += "/" + videoId;
    return path;
}

void ChannelRequests::addDeviceParameters(svc::ServiceRequest& request) const
{
    pf::DeviceInfo device;
    // One copy of the parameters supplies both width and height, so the two belong to the same
    // state of the configuration.
    const ChannelConfig::Params params = m_config->getParams();
    request.addParameter({"on", device.getOSName()});
    request.addParameter({"ov", device.getOSVersion()});
    request.addParameter({"dm", device.getModel()});
    request.addParameter({"sw", formatNumber(params.width)});
    request.addParameter({"sh", formatNumber(params.height)});
}

void ChannelRequests::getGroupContent(const std::string& groupId, const TextSuccess& success, const Done& failure)
{
    // An empty video identifier stands for the whole group: getVideoContent lets it through its
    // check and contentPath then adds no last piece.
    getVideoContent("", groupId, success, failure);
}

void ChannelRequests::getVideoContent(const std::string& videoId, const std::string& groupId,
                                      const TextSuccess& success, const Done& failure)
{
    // The identifiers become parts of the request path, so they are checked before the path is
    // built. The video identifier may be empty, but a non-empty one has to pass.
    if (!isSafeIdentifier(groupId) || (!videoId.empty() && !isSafeIdentifier(videoId)))
    {
        postFailure(failure, "A content request with an identifier that cannot be used was refused");
        return;
    }
    auto request = std::make_shared<svc::ServiceRequest>(m_config->getBaseUrlService(), m_config->getBaseUrlVersion(),
                                                         contentPath(groupId, videoId));
    // The configuration is read here, on the calling thread; the worker gets a finished request.
    addDeviceParameters(*request);
    // This reference keeps the identity alive for the worker even if this object is destroyed
    // during the exchange.
    lang::Ptr<svc::IdentityBase> identity = m_identity;
    startWorker(
        [identity, request, success]() -> std::function<void()> {
            const std::string body = send(*identity, *request);
            return [success, body]() {
                if (success)
                    success(body);
            };
        },
        failure, ownedBy(m_alive));
}

void ChannelRequests::getNewItemsCount(const std::string& groupId, const std::string& fromEpoch,
                                       const CountSuccess& success, const Done& failure)
{
    if (groupId.empty() || groupId == m_config->getGvcGroupId())
    {
        // The core waits for one of the callbacks, so there must be one.
        postResult(m_alive, failure);
        return;
    }
    if (!isSafeIdentifier(groupId))
    {
        postFailure(failure, "A new-items request with an identifier that cannot be used was refused");
        return;
    }
    // The default group has a path of its own; another group, such as g42, gives g42 followed by
    // the new-videos suffix.
    const std::string path =
        groupId == names::DefaultGroup ? std::string(names::ContentVideosNewPath) : groupId + names::VideosNewSuffix;
    auto request =
        std::make_shared<svc::ServiceRequest>(m_config->getBaseUrlService(), m_config->getBaseUrlVersion(), path);
    request->addParameter({"fromEpoch", fromEpoch});
    addDeviceParameters(*request);
    lang::Ptr<svc::IdentityBase> identity = m_identity;
    startWorker(
        [identity, request, success]() -> std::function<void()> {
            // The answer is parsed on the worker, so an exception from newItemsOf also ends in the
            // failure callback.
            const int32_t count = newItemsOf(send(*identity, *request));
            return [success, count]() {
                if (success)
                    success(count);
            };
        },
        failure, ownedBy(m_alive));
}

// A null document is an error, but a document without a numeric newItems counts as zero:
// {"newItems":3} gives 3 and {"other":1} gives 0.
int32_t ChannelRequests::newItemsOf(const std::string& body)
{
    util::JSON answer;
    answer.parse(body);
    if (answer.isNull())
        throw svc::Exception("The new-items answer is empty");
    return answer.hasNumber("newItems") ? answer.getInt("newItems") : 0;
}

// Splits a tracking address into service, version, path and parameters, and returns false unless
// it names the given service on a host with the expected ending. The request is written only after
// the last check, so a refused address leaves it unchanged. The host is checked but not stored in
// the request.
bool ChannelRequests::trackingRequestOf(const std::string& address, const std::string& service,
                                        TrackingRequest& request)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos)
        return false;
    const std::string schemeName = address.substr(0, scheme);
    if (schemeName != "https" && schemeName != "http")
        return false;
    // Skips the three characters of the separator: for https the scheme ends at 5 and the host
    // starts at 8.
    const size_t hostStart = scheme + 3;
    const size_t hostEnd = address.find('/', hostStart);
    if (hostEnd == std::string::npos)
        return false;
    // The marker must end the host itself, not appear later in the path.
    const std::string marker = names::CloudDomainMarker;
    // The compared text ends with the slash after the host, so the marker has to include that
    // slash. The length test comes first and demands at least one character before the marker: for
    // a marker of 10 characters, host and slash together need 11 or more. It also keeps the
    // subtraction after it within the host.
    if (hostEnd + 1 - hostStart <= marker.size() || address.compare(hostEnd + 1 - marker.size(), marker.size(), marker) != 0)
        return false;
    if (!isSafeIdentifier(address.substr(hostStart, hostEnd - hostStart)))
        return false;

    const std::string rest = address.substr(hostEnd + 1);
    // Without a question mark this is npos, and substr then takes the whole rest as the path.
    const size_t question = rest.find('?');
    const std::vector<std::string> pieces = lang::split(rest.substr(0, question), "/");
    // At least three pieces are needed: service, version and one path piece. The service is
    // compared directly, so the identifier check starts at index 1.
    if (pieces.size() < 3 || pieces[0] != service || !safePathPieces(pieces, 1))
        return false;
    request.service = pieces[0];
    request.version = pieces[1];
    request.path.clear();
    // For s/1/a/b?k=v the service is s, the version 1 and the path a/b; the slash is added only
    // from the second path piece on.
    for (size_t i = 2; i < pieces.size(); ++i)
        request.path += (i > 2 ? "/" : "") + pieces[i];
    request.parameters.clear();
    if (question == std::string::npos)
        return true;
    for (const std::string& item : lang::split(rest.substr(question + 1), "&"))
    {
        const std::vector<std::string> pair = lang::split(item, "=");
        // An item that does not split into exactly two parts at the equals sign is left out, and
        // the rest of the address is still used.
        if (pair.size() == 2)
            request.parameters.emplace_back(pair[0], pair[1]);
    }
    return true;
}

void ChannelRequests::callServiceUrl(const std::string& address, const Done& success, const Done& failure)
{
    // Service-address results have no owner: they run even when this object is gone.
    TrackingRequest tracking;
    if (!trackingRequestOf(address, m_config->getBaseUrlService(), tracking))
    {
        logRefusal("A tracking address outside the channel service was refused");
        // The refusal takes the ownerless route too, so both outcomes of this method behave alike
        // once the object is gone.
        postUnownedResult(failure);
        return;
    }
    auto request = std::make_shared<svc::ServiceRequest>(tracking.service, tracking.version, tracking.path);
    for (const auto& parameter : tracking.parameters)
        request->addParameter(parameter);
    lang::Ptr<svc::IdentityBase> identity = m_identity;
    startWorker(
        [identity, request, success]() -> std::function<void()> {
            // The body is not needed here; send is called for its status check, and its exception
            // selects the failure callback.
            send(*identity, *request);
            return success;
        },
        failure, postUnownedResult);
}

void ChannelRequests::reportPlaybackEvent(const std::string& address, const std::string& eventName,
                                          const Done& success, const Done& failure)
{
    // The event is joined with an ampersand, so the address is expected to carry a query already.
    callServiceUrl(address + "&event=" + eventName, success, failure);
}

}
