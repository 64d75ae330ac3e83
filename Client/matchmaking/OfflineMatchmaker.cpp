/*
 * Sends attribute and match requests for one identity on a TaskDispatcher and hands each result
 * back as a closure posted to resultEvent. The tasks turn exceptions into a ResultCode, so a
 * caller learns of a failed request through its callback. Impl is separate from the public object
 * because it outlives it: the destructor merely starts a teardown that ends on another thread and
 * in a later event. Dropping the event link at the start of that teardown is what silences results
 * still on their way.
 */
#include "Client/matchmaking/OfflineMatchmaker.h"

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/TaskDispatcher.h"
#include "Client/matchmaking/MatchmakingText.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const char* const Tag = "OFFLINEMATCHMAKING";

// Sorts by the status the exception carries: -1 means that the network failed, and 404, for
// example, gives Failure. An exception carrying 200 counts as Success.
OfflineMatchmaker::ResultCode codeOf(const Exception& e)
{
    if (e.getErrorCode() == 200)
        return OfflineMatchmaker::Success;
    return e.getErrorCode() == -1 ? OfflineMatchmaker::NetworkError : OfflineMatchmaker::Failure;
}

// The body of a 200 answer; svc::Exception (body, status) for any other status.
std::string bodyOf200(const net::HttpResponse& response)
{
    // Other 2xx statuses count as errors too: a 204 throws here and ends as Failure.
    if (response.statusCode != 200)
        throw Exception(response.body, response.statusCode);
    return response.body;
}

}

class OfflineMatchmaker::Impl
{
public:
    using ResultEvent = lang::event::Event<void(std::function<void()>)>;

    explicit Impl(IdentityBase* identity) : dispatcher(new TaskDispatcher(true, false)), identity(identity)
    {
        // The event carries complete calls, so one listener serves all result types. Once this
        // link is released, posted calls no longer reach it.
        resultLink = lang::event::listen(resultEvent, [](const std::function<void()>& call) { call(); });
    }

    void post(const std::function<void()>& call) { lang::event::post(resultEvent, call); }

    void getAttributes(const AttributesCallback& callback)
    {
        // The task works with its own copies and does not capture this, so it does not depend on
        // the Impl while it runs.
        const ResultEvent target = resultEvent;
        lang::Ptr<IdentityBase> account = identity;
        dispatcher->enqueue([target, account, callback]() {
            ResultCode code = Success;
            VariantMap attributes;
            try
            {
                const MatchmakerRequest request("attributes");
                // Parsing happens inside the try, so an answer that cannot be read is reported as
                // Failure and does not escape from the task.
                attributes = parseAttributesResponse(
                    bodyOf200(HttpClientScope().sendRequestWithRetry(*account, request, IdentityBase::OwnTokenOnly)));
            }
            catch (const Exception& e)
            {
                code = codeOf(e);
                // Callers get an empty map with every exception, never a partly filled one.
                attributes.clear();
            }
            catch (const std::exception&)
            {
                code = Failure;
                attributes.clear();
            }
            if (callback)
                lang::event::post(target, std::function<void()>([callback, code, attributes]() { callback(code, attributes); }));
        });
    }

    void setAttributes(const VariantMap& attributes, const ResultCallback& callback)
    {
        // An empty map sends no request, yet still reports Success. The callback is posted, not
        // called directly, so it runs through the event as in the other cases.
        if (attributes.empty())
        {
            lang::log::write(Tag, lang::log::Warning,
                             "setAttributes() called with zero items in attributes map. Nothing to do.");
            if (callback)
                post([callback]() { callback(Success); });
            return;
        }
        const ResultEvent target = resultEvent;
        lang::Ptr<IdentityBase> account = identity;
        dispatcher->enqueue([target, account, attributes, callback]() {
            ResultCode code = Success;
            try
            {
                MatchmakerRequest request("attributes");
                util::JSON body;
                body["attributes"] = variantMapToJson(attributes);
                request.setBody(JsonBody(body));
                request.addHeader("Content-type: application/json");
                // The returned body is ignored; the call is there to make any status but 200
                // throw.
                bodyOf200(HttpClientScope().sendRequest(*account, request, IdentityBase::OwnTokenOnly, false));
            }
            catch (const Exception& e)
            {
                lang::log::write(Tag, lang::log::Error, "setAttributes() error: %s", e.what());
                code = codeOf(e);
            }
            catch (const std::exception&)
            {
                code = Failure;
            }
            if (callback)
                lang::event::post(target, std::function<void()>([callback, code]() { callback(code); }));
        });
    }

    void matchUsers(const std::string& name, const VariantMap& arguments, const MatchCallback& callback, int amount)
    {
        const ResultEvent target = resultEvent;
        lang::Ptr<IdentityBase> account = identity;
        dispatcher->enqueue([target, account, name, arguments, callback, amount]() {
            ResultCode code = Success;
            std::string answer;
            try
            {
                // Encoding keeps the name in one segment: "a/b" gives "match/a%2Fb" and not a
                // deeper path.
                MatchmakerRequest request("match/" + matchmakingPathSegment(name));
                util::JSON body;
                body["arguments"] = variantMapToJson(arguments);
                // Negative amounts are sent as 0, so -3 becomes 0 while 4 stays 4.
                body["amount"] = amount < 0 ? 0 : amount;
                request.setBody(JsonBody(body));
                request.addHeader("Content-type: application/json");
                answer = bodyOf200(HttpClientScope().sendRequest(*account, request, IdentityBase::OwnTokenOnly, false));
            }
            catch (const Exception& e)
            {
                lang::log::write(Tag, lang::log::Error, "matchUsers() error: %s", e.what());
                code = codeOf(e);
            }
            catch (const std::exception&)
            {
                code = Failure;
            }
            if (!callback)
                return;
            // The answer is carried as text and parsed when the event runs. A 200 with an
            // unreadable account list can therefore still turn into Failure at this point.
            lang::event::post(target, std::function<void()>([callback, code, answer]() {
                if (code != Success)
                {
                    callback(code, std::vector<std::string>());
                    return;
                }
                std::vector<std::string> ids;
                try
                {
                    ids = parseMatchResponse(answer);
                }
                catch (const std::exception&)
                {
                    callback(Failure, std::vector<std::string>());
                    return;
                }
                // Kept outside the try on purpose of the control flow: an exception from the
                // callback itself must not be taken for a parse error and lead to a second call.
                callback(Success, ids);
            }));
        });
    }

    // Order matters here. Waiting tasks are cancelled and the link is dropped first, so no result
    // reaches the caller from then on. The dispatcher is then released on a separate thread, which
    // keeps any waiting this involves away from the caller.
    void deleteLater()
    {
        dispatcher->cancelPending();
        resultLink = nullptr;
        Impl* self = this;
        lang::Thread destroyer(lang::Functor([self]() {
                                   self->dispatcher->cancelPending();
                                   self->dispatcher = nullptr;
                                   // The deletion goes through processEvent because resultEvent no
                                   // longer has its listener. It is posted last, since self may be
                                   // gone as soon as that event runs.
                                   lang::event::post(lang::event::processEvent,
                                                     std::function<void()>([self]() { delete self; }));
                               }),
                               false);
    }

    ResultEvent resultEvent;
    lang::Ptr<TaskDispatcher> dispatcher;
    lang::Ptr<lang::event::Link> resultLink;
    lang::Ptr<IdentityBase> identity;
};

OfflineMatchmaker::OfflineMatchmaker(IdentityBase* identity) : m_impl(nullptr)
{
    // Checked before the Impl is created. A constructor that throws is not followed by its
    // destructor, so deleteLater is not reached with a null m_impl.
    if (identity == nullptr)
        throw Exception("OfflineMatchmaker: Identity is null.");
    m_impl = new Impl(identity);
}

OfflineMatchmaker::~OfflineMatchmaker()
{
    // Returns without waiting for the teardown; the Impl deletes itself later, so events must go
    // on being processed for it to be freed.
    m_impl->deleteLater();
}

void OfflineMatchmaker::getAttributes(const AttributesCallback& callback)
{
    m_impl->getAttributes(callback);
}

void OfflineMatchmaker::setAttributes(const VariantMap& attributes, const ResultCallback& callback)
{
    m_impl->setAttributes(attributes, callback);
}

void OfflineMatchmaker::matchUsers(const std::string& matchName, const VariantMap& arguments,
                                   const MatchCallback& callback, int amount)
{
    m_impl->matchUsers(matchName, arguments, callback, amount);
}

}
