// The operations on an actor's messages: tell, ask, fetch, batch fetch and delete.

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/ServiceRequest.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/messaging/JsonObjectRun.h"
#include "Client/messaging/Messaging.h"
#include "Client/messaging/MessagingImpl.h"
#include "Client/messaging/MessagingJsonParser.h"
#include "Client/messaging/MultiJsonBody.h"

namespace svc {

namespace {

// The contents are joined with nothing between them: {"a":1} and {"b":2} become {"a":1}{"b":2}.
// The order of the list is kept, since the answers are matched to the messages by position.
std::string joinedContents(const std::vector<Message>& messages)
{
    std::string text;
    for (const Message& message : messages)
        text += message.getContent();
    return text;
}

// Shared by both forms of tell and ask; wait is what sets them apart, adding wait=true for ask
// alone. The status is left to the caller, because tell expects 202 and ask 200.
net::HttpResponse postMessages(const MessagingContext& context, const Messaging::ActorHandle& actor,
                               const Body& body, bool wait)
{
    ServiceRequest request = messagingRequest(context, context.messagePath(actor));
    if (wait)
        request.addParameter({"wait", "true"});
    request.addHeader(context.nodeKeyHeader(actor));
    request.setBody(body);
    return HttpClientScope().sendRequest(*context.identity, request, IdentityBase::OwnTokenOnly, false);
}

}

// The caller's message is held by plain pointer, read when the queued task runs and written again
// with its id. It must therefore stay alive until a callback has run, and not be changed
// meanwhile.
void Messaging::tell(const ActorHandle& actor, Message* message, const MessageCallback& onSuccess,
                     const Failure& onFailure)
{
    if (actor.getType().empty() || message == nullptr)
        return m_impl->refuse(onFailure);
    m_impl->queue([actor, message, onSuccess, onFailure](const MessagingContext& context) {
        // The lambda captures by reference, so context.request has to run it before returning;
        // what is posted for later captures by value instead.
        context.request(
            [&]() {
                const std::string content = message->getContent();
                const net::HttpResponse response = postMessages(context, actor, PlainBody(content), false);
                if (response.statusCode != 202)
                    return context.fail(onFailure, RequestFailed);
                // Without a success callback the response is not parsed and the message gets no
                // id.
                if (!onSuccess)
                    return;
                message->setId(MessagingJsonParser::parseMessageId(response.body));
                context.post([onSuccess, message]() { onSuccess(*message); });
            },
            actor, onFailure);
    });
}

// An empty list is refused just as a null one is. The vector has the same lifetime rule as the
// single message, and it must not be resized while the call is pending.
void Messaging::tell(const ActorHandle& actor, std::vector<Message>* messages, const ListCallback& onSuccess,
                     const Failure& onFailure)
{
    if (actor.getType().empty() || messages == nullptr || messages->empty())
        return m_impl->refuse(onFailure);
    m_impl->queue([actor, messages, onSuccess, onFailure](const MessagingContext& context) {
        context.request(
            [&]() {
                const net::HttpResponse response =
                    postMessages(context, actor, MultiJsonBody(joinedContents(*messages)), false);
                if (response.statusCode != 202)
                    return context.fail(onFailure, RequestFailed);
                if (!onSuccess)
                    return;
                const std::vector<std::string> ids = MessagingJsonParser::parseMessageIds(response.body);
                // Checked before the first id is written, so a short answer leaves the messages as
                // they were. With three messages, two ids throw; with four ids the fourth is
                // ignored.
                if (ids.size() < messages->size())
                    throw Exception("Fewer message ids than messages", -2);
                for (size_t i = 0; i < messages->size(); ++i)
                    (*messages)[i].setId(ids[i]);
                context.post([onSuccess, messages]() { onSuccess(*messages); });
            },
            actor, onFailure);
    });
}

// Unlike tell, the request asks the server to wait, and one response body yields both the
// message's id and the reply.
void Messaging::ask(const ActorHandle& actor, Message* message, const MessageCallback& onSent,
                    const ReplyCallback& onReply, const Failure& onFailure)
{
    if (actor.getType().empty() || message == nullptr)
        return m_impl->refuse(onFailure);
    m_impl->queue([actor, message, onSent, onReply, onFailure](const MessagingContext& context) {
        context.request(
            [&]() {
                const std::string content = message->getContent();
                const net::HttpResponse response = postMessages(context, actor, PlainBody(content), true);
                if (response.statusCode != 200)
                    return context.fail(onFailure, RequestFailed);
                // The two callbacks are independent: the id is parsed only for onSent, the reply
                // only for onReply. onSent is posted first.
                if (onSent)
                {
                    message->setId(MessagingJsonParser::parseMessageId(response.body));
                    context.post([onSent, message]() { onSent(*message); });
                }
                if (onReply)
                {
                    const Message reply = MessagingJsonParser::parseAskResponse(response.body);
                    // The reply is a local, so the posted call carries its own copy, while onSent
                    // gets the caller's message.
                    context.post([onReply, reply]() { onReply(reply); });
                }
            },
            actor, onFailure);
    });
}

// Object k of the response is taken as the answer to message k: it supplies that message's id and
// its entry in the replies.
void Messaging::ask(const ActorHandle& actor, std::vector<Message>* messages, const ListCallback& onSent,
                    const RepliesCallback& onReplies, const Failure& onFailure)
{
    if (actor.getType().empty() || messages == nullptr || messages->empty())
        return m_impl->refuse(onFailure);
    m_impl->queue([actor, messages, onSent, onReplies, onFailure](const MessagingContext& context) {
        context.request(
            [&]() {
                const net::HttpResponse response =
                    postMessages(context, actor, MultiJsonBody(joinedContents(*messages)), true);
                if (response.statusCode != 200)
                    return context.fail(onFailure, RequestFailed);
                if (!onSent && !onReplies)
                    return;
                const std::vector<std::string> objects = splitJsonObjectRun(response.body);
                // Fewer objects than messages are accepted. With three messages and two objects,
                // the first two messages get ids, the third is left as it was and two replies are
                // delivered; four objects throw before an id is written.
                if (objects.size() > messages->size())
                    throw Exception("More replies than messages", -2);
                std::vector<Message> replies;
                for (size_t k = 0; k < objects.size(); ++k)
                {
                    (*messages)[k].setId(MessagingJsonParser::parseMessageId(objects[k]));
                    replies.push_back(MessagingJsonParser::parseAskResponse(objects[k]));
                }
                // Both callbacks are posted after the whole run has been parsed, so an exception
                // from one object means neither is called. Ids written before it stay.
                if (onSent)
                    context.post([onSent, messages]() { onSent(*messages); });
                if (onReplies)
                    context.post([onReplies, replies]() { onReplies(replies); });
            },
            actor, onFailure);
    });
}

// An empty cursor, an amount of 0 and Forwards each leave their part out of the request. Mailbox's
// first fetch thus has the cursor "unread" in the path and no parameters, while its second adds
// backwards=true.
void Messaging::fetch(const ActorHandle& actor, const std::string& cursor, FetchDirection direction, uint32_t amount,
                      const RepliesCallback& onSuccess, const Failure& onFailure)
{
    if (actor.getType().empty())
        return m_impl->refuse(onFailure);
    m_impl->queue([actor, cursor, direction, amount, onSuccess, onFailure](const MessagingContext& context) {
        context.request(
            [&]() {
                std::string path = context.messagePath(actor);
                if (!cursor.empty())
                {
                    path += '/';
                    path += messagingPathSegment(cursor);
                }
                ServiceRequest request = messagingRequest(context, path);
                if (amount != 0)
                    request.addParameter({"amount", std::to_string(amount)});
                if (direction == Backwards)
                    request.addParameter({"backwards", "true"});
                request.addHeader(context.nodeKeyHeader(actor));
                const net::HttpResponse response =
                    HttpClientScope().sendRequestWithRetry(*context.identity, request, IdentityBase::OwnTokenOnly);
                // Tested before the general status check, which would turn 205 into RequestFailed
                // and hide the reset from the caller.
                if (response.statusCode == 205)
                    return context.fail(onFailure, ContentReset);
                if (response.statusCode != 200 && response.statusCode != 204)
                    return context.fail(onFailure, RequestFailed);
                if (!onSuccess)
                    return;
                // 204 means there is no content, so the parser is not run and the caller gets an
                // empty list as a success.
                const std::vector<Message> messages = response.statusCode == 204
                                                          ? std::vector<Message>()
                                                          : MessagingJsonParser::parseMessages(response.body);
                context.post([onSuccess, messages]() { onSuccess(messages); });
            },
            actor, onFailure);
    });
}

void Messaging::fetchMany(const std::vector<FetchRequest>& requests, const FetchManyCallback& onSuccess,
                          const Failure& onFailure)
{
    if (requests.empty())
        return m_impl->refuse(onFailure);
    // Built within the call: the requests need not outlive it, and an exception while building
    // reaches the caller directly instead of onFailure.
    const util::JSON body = MessagingJsonParser::fetchManyBody(requests);
    m_impl->queue([body, onSuccess, onFailure](const MessagingContext& context) {
        // A batch has no single actor to pass to context.request, so exceptions are turned into
        // failure codes here.
        try
        {
            ServiceRequest request = messagingRequest(context, "batch/message");
            request.setBody(JsonBody(body));
            const net::HttpResponse response =
                HttpClientScope().sendRequest(*context.identity, request, IdentityBase::OwnTokenOnly, false);
            if (response.statusCode != 200)
                return context.fail(onFailure, RequestFailed);
            if (!onSuccess)
                return;
            const std::vector<FetchResponse> responses = MessagingJsonParser::parseFetchManyResponse(response.body);
            context.post([onSuccess, responses]() { onSuccess(responses); });
        }
        catch (const Exception& e)
        {
            context.fail(onFailure, messagingErrorOf(e.getErrorCode()));
        }
    });
}

// The id goes as a parameter on the actor's message path. An empty one is refused, so that a
// request to delete does not go out without naming a message.
void Messaging::deleteMessage(const ActorHandle& actor, const std::string& messageId, const Done& onSuccess,
                              const Failure& onFailure)
{
    if (actor.getType().empty() || messageId.empty())
        return m_impl->refuse(onFailure);
    m_impl->queue([actor, messageId, onSuccess, onFailure](const MessagingContext& context) {
        context.request(
            [&]() {
                ServiceRequest request = messagingRequest(context, context.messagePath(actor));
                request.addParameter({"id", messageId});
                request.addHeader(context.nodeKeyHeader(actor));
                const net::HttpResponse response =
                    HttpClientScope().sendDeleteRequest(*context.identity, request, IdentityBase::OwnTokenOnly);
                if (response.statusCode != 200)
                    return context.fail(onFailure, RequestFailed);
                // Tested before posting, since calling an empty std::function throws.
                if (onSuccess)
                    context.post(onSuccess);
            },
            actor, onFailure);
    });
}

}
