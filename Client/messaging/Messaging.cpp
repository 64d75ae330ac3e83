/*
 * Sets up and tears down the messaging client and carries out the operations on actors: create,
 * delete, query and change permissions. A public call checks its arguments, builds any JSON body
 * at once and queues a task on the dispatcher. The task sends the request, compares the status
 * with the one expected and posts the result through the shared MessagingContext. The listener
 * made in Impl's constructor runs the calls that arrive on the context's event. Arguments that
 * fail the check go to refuse() and queue nothing.
 */
#include "Client/messaging/Messaging.h"

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/ServiceRequest.h"
#include "Client/identity/Identity.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/messaging/MessagingImpl.h"
#include "Client/messaging/MessagingJsonParser.h"

namespace svc {

namespace {

// Lets a null identity through as null; Impl's constructor then rejects it for both overloads.
IdentityLevel2* accountOf(Identity* identity)
{
    return identity == nullptr ? nullptr : identity->getIdentityLevel2();
}

}

Messaging::Impl::Impl(IdentityLevel2* identity, const std::string& serviceName)
    : m_dispatcher(new TaskDispatcher(true, false))
{
    if (identity == nullptr)
        throw Exception("Messaging::Messaging: Invalid 'identity' argument.");
    if (serviceName.empty())
        throw Exception("Messaging::Messaging: Invalid 'serviceName' argument.");
    // Filled in completely before it is published, as queued tasks see it as const.
    auto shared = std::make_shared<MessagingContext>();
    shared->serviceName = serviceName;
    shared->identity = identity;
    context = shared;
    m_listener = lang::event::listen(context->event, [](const std::function<void()>& call) { call(); });
}

// The listener goes before the dispatcher, so a task finishing during shutdown finds nobody to
// deliver to.
Messaging::Impl::~Impl()
{
    // Nothing is delivered from now on; the requests already accepted are still sent.
    m_listener = nullptr;
    m_dispatcher->shutdown();
    m_dispatcher = nullptr;
}

// The task holds the context by shared pointer and does not refer to Impl, so it can still run
// once Impl is gone.
void Messaging::Impl::queue(const Work& work)
{
    std::shared_ptr<const MessagingContext> shared = context;
    m_dispatcher->enqueue([shared, work]() { work(*shared); });
}

void Messaging::Impl::refuse(const Failure& onFailure) const
{
    context->fail(onFailure, InvalidParameters);
}

Messaging::Messaging(Identity* identity, const std::string& serviceName) : Messaging(accountOf(identity), serviceName)
{
}

Messaging::Messaging(IdentityLevel2* identity, const std::string& serviceName)
    : m_impl(std::make_shared<Impl>(identity, serviceName))
{
}

Messaging::~Messaging() = default;

std::string Messaging::getServiceName() const
{
    return m_impl->context->serviceName;
}

// The long form with 0 for both ttl and timeToWrite.
void Messaging::createActor(const std::string& type, const ActorPermissions& permissions, const std::string& metadata,
                            const ActorCallback& onSuccess, const Failure& onFailure)
{
    createActor(type, permissions, metadata, 0, 0, onSuccess, onFailure);
}

// The actor is addressed by type alone, since the server gives out the id. onSuccess receives a
// new handle made of that type and the id parsed from the response; without onSuccess the id is
// not read.
void Messaging::createActor(const std::string& type, const ActorPermissions& permissions, const std::string& metadata,
                            int64_t ttl, int64_t timeToWrite, const ActorCallback& onSuccess, const Failure& onFailure)
{
    if (type.empty())
        return m_impl->refuse(onFailure);
    // Built within the call, so the task does not depend on the caller's permissions object.
    const util::JSON body = MessagingJsonParser::createActorBody(permissions, metadata, ttl, timeToWrite);
    const ActorHandle actor(type);
    m_impl->queue([actor, body, onSuccess, onFailure](const MessagingContext& context) {
        context.request(
            [&]() {
                ServiceRequest request = messagingRequest(context, context.actorPath(actor));
                request.addHeader(context.nodeKeyHeader(actor));
                request.setBody(JsonBody(body));
                const net::HttpResponse response =
                    HttpClientScope().sendRequest(*context.identity, request, IdentityBase::OwnTokenOnly, false);
                if (response.statusCode != 201)
                    return context.fail(onFailure, RequestFailed);
                if (!onSuccess)
                    return;
                const ActorHandle created(actor.getType(), MessagingJsonParser::parseActorId(response.body));
                context.post([onSuccess, created]() { onSuccess(created); });
            },
            actor, onFailure);
    });
}

// Needs an id as well as a type, unlike queryActor and modifyActorPermissions, which accept a type
// alone.
void Messaging::deleteActor(const ActorHandle& actor, const ActorCallback& onSuccess, const Failure& onFailure)
{
    if (actor.getType().empty() || actor.getId().empty())
        return m_impl->refuse(onFailure);
    m_impl->queue([actor, onSuccess, onFailure](const MessagingContext& context) {
        context.request(
            [&]() {
                ServiceRequest request = messagingRequest(context, context.actorPath(actor));
                request.addHeader(context.nodeKeyHeader(actor));
                const net::HttpResponse response =
                    HttpClientScope().sendDeleteRequest(*context.identity, request, IdentityBase::OwnTokenOnly);
                // Here 205 is the success status, whereas fetch reports the same number as
                // ContentReset.
                if (response.statusCode != 205)
                    return context.fail(onFailure, RequestFailed);
                if (onSuccess)
                    context.post([onSuccess, actor]() { onSuccess(actor); });
            },
            actor, onFailure);
    });
}

void Messaging::queryActor(const ActorHandle& actor, const InfoCallback& onSuccess, const Failure& onFailure)
{
    if (actor.getType().empty())
        return m_impl->refuse(onFailure);
    m_impl->queue([actor, onSuccess, onFailure](const MessagingContext& context) {
        context.request(
            [&]() {
                ServiceRequest request = messagingRequest(context, context.actorPath(actor));
                request.addHeader(context.nodeKeyHeader(actor));
                const net::HttpResponse response =
                    HttpClientScope().sendRequestWithRetry(*context.identity, request, IdentityBase::OwnTokenOnly);
                if (response.statusCode != 200)
                    return context.fail(onFailure, RequestFailed);
                if (!onSuccess)
                    return;
                const ActorInfo info = MessagingJsonParser::parseActorInfo(response.body);
                // The posted call takes its own copy of info, which ends with this lambda.
                context.post([onSuccess, info]() { onSuccess(info); });
            },
            actor, onFailure);
    });
}

// The cursor travels in the JSON body here, not in the path as it does for fetch. The answer is
// judged by its status; its body is not read.
void Messaging::modifyActorPermissions(const ActorHandle& actor, const ActorPermissions& permissions,
                                       const std::string& cursor, const Done& onSuccess, const Failure& onFailure)
{
    if (actor.getType().empty())
        return m_impl->refuse(onFailure);
    const util::JSON body = MessagingJsonParser::modifyPermissionsBody(permissions, cursor);
    m_impl->queue([actor, body, onSuccess, onFailure](const MessagingContext& context) {
        context.request(
            [&]() {
                ServiceRequest request = messagingRequest(context, context.actorPath(actor) + "/modify");
                request.addHeader(context.nodeKeyHeader(actor));
                request.setBody(JsonBody(body));
                const net::HttpResponse response =
                    HttpClientScope().sendRequest(*context.identity, request, IdentityBase::OwnTokenOnly, false);
                if (response.statusCode != 200)
                    return context.fail(onFailure, RequestFailed);
                if (onSuccess)
                    context.post(onSuccess);
            },
            actor, onFailure);
    });
}

}
