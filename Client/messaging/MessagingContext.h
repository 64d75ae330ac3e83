#pragma once
// What the work items of one messaging service share: the result event, the
// service name and the account identity. Work items hold it, so a request
// still queued when the service goes keeps what it uses; results posted after
// the service released its subscription reach nobody.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Client/messaging/Messaging.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class Exception;
class ServiceRequest;

struct MessagingContext
{
    using ResultEvent = lang::event::Event<void(std::function<void()>)>;

    ResultEvent event;
    std::string serviceName;
    lang::Ptr<IdentityLevel2> identity;

    // Any thread: the call runs on the pumping thread while the service lives.
    void post(const std::function<void()>& call) const;
    // Posts onFailure(code) unless it is empty.
    void fail(const Messaging::Failure& onFailure, Messaging::ErrorCode code) const;

    // "actor/" and the actor's key as one path segment.
    std::string actorPath(const Messaging::ActorHandle& actor) const;
    std::string messagePath(const Messaging::ActorHandle& actor) const;
    // "Node-Key: " and the stored key of the actor's node, or "_index".
    std::string nodeKeyHeader(const Messaging::ActorHandle& actor) const;
    void storeNodeKey(const Messaging::ActorHandle& actor, const std::string& nodeKey) const;
    std::string nodeKeyFileName() const;

    // Runs the work, following 410 answers (the node key stored, the work
    // repeated, 11 attempts in all, pausing one second before the third and
    // later ones); every svc::Exception ends in onFailure with its mapped code.
    void request(const std::function<void()>& work, const Messaging::ActorHandle& actor,
                 const Messaging::Failure& onFailure) const;
    // Stores the node of a 410 answer; rethrows anything else.
    void handleGone(const Messaging::ActorHandle& actor, const Exception& error) const;
};

Messaging::ErrorCode messagingErrorOf(int32_t code);

// A server-chosen value (an actor key, a cursor) as one path segment: it can
// never add segments, a query, a fragment or a step up.
std::string messagingPathSegment(const std::string& value);

// The pause between attempts; tests replace it to record the pauses without
// waiting them. Null restores the real sleep.
void setMessagingRetrySleep(const std::function<void(uint32_t milliseconds)>& sleep);

// The messaging service's request: service name, version "1.0" and the path.
ServiceRequest messagingRequest(const MessagingContext& context, const std::string& path);

}
