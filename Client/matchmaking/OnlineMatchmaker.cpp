/*
 * Runs lobby requests on worker threads and hands their outcomes back through an event. The free
 * functions do the blocking HTTP work and turn answers and exceptions into a Response; Impl starts
 * them and keeps one thread handle per kind of operation, where a non-null handle means that kind
 * is still busy. The posted result clears the handle and then calls the user. Impl's fields have
 * no lock, so calls into it and the delivery of its events must share one thread. Impl can outlive
 * its OnlineMatchmaker, because an unfinished worker postpones its deletion.
 */
#include "Client/matchmaking/OnlineMatchmaker.h"

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Client/matchmaking/MatchmakingText.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

using Response = OnlineMatchmaker::Response;
using ResultEvent = lang::event::Event<void(std::function<void()>)>;

const char* const Unreachable = "HTTP Request timed out. Matchmaking service unreachable";
const char* const Unreadable = "An error occurred while interpreting the message from the server";
const char* const FetchFailed = "An unexpected error occurred while retrieving the lobbies.";
const char* const JoinFailed = "An unexpected error occurred while attempting to join the lobby.";

Response responseOf(int32_t code, const std::string& message)
{
    Response response;
    response.code = code;
    response.message = message;
    return response;
}

// Fills names even when the list is incomplete, so a caller can get UnexpectedError together with
// the names that could be read. The response is assigned last in the try block; an exception
// before that leaves the default code UnexpectedError.
Response fetch(IdentityBase& identity, std::vector<std::string>& names)
{
    Response response;
    try
    {
        MatchmakerRequest request("lobby");
        request.addHeader("Content-type: application/json");
        const net::HttpResponse answer =
            HttpClientScope().sendRequestWithRetry(identity, request, IdentityBase::OwnTokenOnly);
        const LobbyList list = parseLobbyList(answer.body);
        names = list.names;
        response = list.complete ? responseOf(Response::Success, "ok") : responseOf(Response::UnexpectedError, Unreadable);
    }
    catch (const Exception& e)
    {
        // Error code -1 is the one taken as an unreachable service; other codes, HTTP statuses
        // included, give the general message.
        response = e.getErrorCode() == -1 ? responseOf(Response::ServiceUnreachable, Unreachable)
                                          : responseOf(Response::UnexpectedError, FetchFailed);
    }
    catch (const std::exception&)
    {
        if (response.message.empty())
            response.message = FetchFailed;
    }
    return response;
}

// Blocks for as long as the service holds the join, so it belongs on a worker. The accounts and
// flowId are written only after an answer has been parsed; cancellation and errors leave them
// untouched.
Response join(IdentityBase& identity, const std::string& name, long timeoutSeconds, std::vector<std::string>& accounts,
              std::string& flowId)
{
    Response response;
    try
    {
        MatchmakerRequest request("lobby/" + matchmakingPathSegment(name) + "/match");
        // The client waits 5 seconds longer than the service is asked to hold the join, so the
        // service's own answer comes before the local time-out. For 30 seconds that is 35000 here
        // against 30000 in the body; for 0 it is 5000 against 0. The range check in
        // Impl::joinLobby keeps the cast from overflowing.
        request.setTimeout(static_cast<int32_t>(timeoutSeconds * 1000 + 5000));
        util::JSON body;
        body["timeout"] = static_cast<int64_t>(timeoutSeconds) * 1000;
        request.setBody(JsonBody(body));
        request.addHeader("Content-type: application/json");
        const net::HttpResponse answer =
            HttpClientScope().sendRequest(identity, request, IdentityBase::OwnTokenOnly, false);
        // An answer without content is how a cancelled join ends. It must be handled before
        // parsing, since there is no body to read.
        if (answer.statusCode == 204)
            return responseOf(Response::Canceled, "The request was canceled");
        const JoinAnswer read = parseJoinResponse(answer.body);
        accounts = read.accounts;
        flowId = read.flowId;
        response = read.complete ? responseOf(Response::Success, "ok") : responseOf(Response::UnexpectedError, Unreadable);
    }
    catch (const Exception& e)
    {
        // The same status means different things per operation: 404 is an empty lobby here, but an
        // unknown lobby or absent player in leave(), while a bad lobby name arrives here as 400.
        switch (e.getErrorCode())
        {
        case 404:
            response = responseOf(Response::NoOtherPlayers, "There were no other players to match with in the lobby");
            break;
        case 400:
            response = responseOf(Response::InvalidLobby, "The lobby name was invalid");
            break;
        case -1:
            response = responseOf(Response::ServiceUnreachable, Unreachable);
            break;
        default:
            response = responseOf(Response::UnexpectedError, JoinFailed);
            break;
        }
    }
    catch (const std::exception&)
    {
        if (response.message.empty())
            response.message = JoinFailed;
    }
    return response;
}

Response leave(IdentityBase& identity, const std::string& name)
{
    // Built ahead of the try block because the error message in the handler quotes its path.
    const MatchmakerRequest request("lobby/" + matchmakingPathSegment(name) + "/cancel");
    try
    {
        HttpClientScope().sendRequestWithRetry(identity, request, IdentityBase::OwnTokenOnly);
        return responseOf(Response::Success, "ok");
    }
    catch (const Exception& e)
    {
        if (e.getErrorCode() == -1)
            return responseOf(Response::ServiceUnreachable, Unreachable);
        if (e.getErrorCode() == 404)
            return responseOf(Response::InvalidLobby, "The player was not in the lobby or the lobby doesn't exist");
        return responseOf(Response::UnexpectedError, "An error occurred while invoking url with method '" +
                                                         request.getPath() + "'. Error message was: '" + e.what() +
                                                         "'. HTTP Response code was: " +
                                                         std::to_string(e.getErrorCode()));
    }
    catch (const std::exception& e)
    {
        return responseOf(Response::UnexpectedError, e.what());
    }
}

}

// Holds the state behind the public class and decides its own end through deleteLater, so it must
// be created with new.
class OnlineMatchmaker::Impl
{
public:
    explicit Impl(IdentityBase* identity) : identity(identity)
    {
        // The event carries ready-made calls and the listener simply runs them. Holding resultLink
        // keeps the listener attached, which is what lets deleteLater silence results still under
        // way.
        resultLink = lang::event::listen(resultEvent, [](const std::function<void()>& call) { call(); });
    }

    // Refusals also take this path, so a callback is not run from inside the call that was
    // refused.
    void post(const std::function<void()>& call) { lang::event::post(resultEvent, call); }

    void fetchLobbies(const LobbiesCallback& callback)
    {
        if (fetchThread != nullptr)
        {
            if (callback)
                post([callback]() {
                    callback(responseOf(Response::AlreadyInProgress, "This instance is already fetching lobbies"), {});
                });
            return;
        }
        // The worker works on its own copies of the event and of the identity pointer, which keeps
        // the account alive during the request. It does not touch Impl's fields; it only passes
        // this on to the posted result.
        const ResultEvent target = resultEvent;
        lang::Ptr<IdentityBase> account = identity;
        fetchThread = new lang::Thread(lang::Functor([this, target, account, callback]() {
                                           std::vector<std::string> names;
                                           const Response response = fetch(*account, names);
                                           lang::event::post(target, std::function<void()>([this, callback, response, names]() {
                                               // Cleared before the callback runs, so that the
                                               // callback can start the next fetch without getting
                                               // AlreadyInProgress.
                                               fetchThread = nullptr;
                                               if (callback)
                                                   callback(response, names);
                                           }));
                                       }),
                                       true);
    }

    void joinLobby(const std::string& name, long timeoutSeconds, const JoinCallback& callback)
    {
        // Checked ahead of the busy test: a join with 40 seconds reports InvalidTimeout even while
        // another join is waiting. Both ends of the range, 0 and 30, are accepted.
        if (timeoutSeconds < 0 || timeoutSeconds > MaxTimeoutSeconds)
        {
            const std::string message = "Timeout value " + std::to_string(timeoutSeconds) +
                                        " is not valid. The maximum allowed timeout is " +
                                        std::to_string(MaxTimeoutSeconds) + " seconds.";
            if (callback)
                post([callback, message]() { callback(responseOf(Response::InvalidTimeout, message), {}, ""); });
            return;
        }
        if (joinThread != nullptr)
        {
            if (callback)
                post([callback]() {
                    callback(responseOf(Response::AlreadyInProgress,
                                        "This instance has already joined or is currently joining a lobby"),
                             {}, "");
                });
            return;
        }
        // Remembered for deleteLater, which has to know the lobby to leave. The posted result
        // clears it again.
        lobbyName = name;
        const ResultEvent target = resultEvent;
        lang::Ptr<IdentityBase> account = identity;
        joinThread = new lang::Thread(
            lang::Functor([this, target, account, name, timeoutSeconds, callback]() {
                std::vector<std::string> accounts;
                std::string flowId;
                const Response response = join(*account, name, timeoutSeconds, accounts, flowId);
                lang::event::post(target, std::function<void()>([this, callback, response, accounts, flowId]() {
                    lobbyName.clear();
                    joinThread = nullptr;
                    if (callback)
                        callback(response, accounts, flowId);
                }));
            }),
            true);
    }

    // Does not touch joinThread or lobbyName. A join waiting in the lobby ends by the service's
    // answer to it and reports Canceled through its own callback.
    void leaveLobby(const std::string& name, const LeaveCallback& callback)
    {
        if (leaveThread != nullptr)
        {
            if (callback)
                post([callback]() {
                    callback(responseOf(Response::AlreadyInProgress, "This instance is already leaving a lobby"));
                });
            return;
        }
        const ResultEvent target = resultEvent;
        lang::Ptr<IdentityBase> account = identity;
        leaveThread = new lang::Thread(lang::Functor([this, target, account, name, callback]() {
                                           const Response response = leave(*account, name);
                                           lang::event::post(target, std::function<void()>([this, callback, response]() {
                                               leaveThread = nullptr;
                                               if (callback)
                                                   callback(response);
                                           }));
                                       }),
                                       true);
    }

    void deleteLater()
    {
        // Must come first: the posted results capture this, and without a listener they no longer
        // run, neither to call the user nor to reach an Impl that is already deleted.
        resultLink = nullptr;
        // Frees the place of a join that is still waiting, which also lets its worker finish
        // early. A leave already running is not doubled. The new leave sets leaveThread, so the
        // direct deletion below is then skipped.
        if (joinThread != nullptr && !lobbyName.empty() && leaveThread == nullptr)
            leaveLobby(lobbyName, LeaveCallback());
        if (fetchThread == nullptr && joinThread == nullptr && leaveThread == nullptr)
        {
            delete this;
            return;
        }
        // With the listener gone nobody else clears the handles, so a helper thread releases them,
        // away from the caller. Only then is the deletion posted, which means the identity stays
        // referenced until that event has been processed.
        Impl* self = this;
        lang::Thread destroyer(lang::Functor([self]() {
                                   self->fetchThread = nullptr;
                                   self->leaveThread = nullptr;
                                   self->joinThread = nullptr;
                                   lang::event::post(lang::event::processEvent,
                                                     std::function<void()>([self]() { delete self; }));
                               }),
                               false);
    }

    lang::Ptr<IdentityBase> identity;
    std::string lobbyName;
    ResultEvent resultEvent;
    lang::Ptr<lang::event::Link> resultLink;
    lang::Ptr<lang::Thread> joinThread;
    lang::Ptr<lang::Thread> leaveThread;
    lang::Ptr<lang::Thread> fetchThread;
};

OnlineMatchmaker::OnlineMatchmaker(IdentityBase* identity) : m_impl(nullptr)
{
    if (identity == nullptr)
        throw Exception("OnlineMatchmaker: Identity is null.");
    // Allocated after the null check: when the constructor throws, the destructor does not run, so
    // deleteLater is never called on a null m_impl.
    m_impl = new Impl(identity);
}

OnlineMatchmaker::~OnlineMatchmaker()
{
    m_impl->deleteLater();
}

void OnlineMatchmaker::fetchLobbies(const LobbiesCallback& callback)
{
    m_impl->fetchLobbies(callback);
}

void OnlineMatchmaker::joinLobby(const std::string& lobbyName, long timeoutSeconds, const JoinCallback& callback)
{
    m_impl->joinLobby(lobbyName, timeoutSeconds, callback);
}

void OnlineMatchmaker::leaveLobby(const std::string& lobbyName, const LeaveCallback& callback)
{
    m_impl->leaveLobby(lobbyName, callback);
}

}
