#include "Client/messaging/MessagingContext.h"

#include <cctype>
#include <cstdio>
#include <mutex>

#include "Client/core/Exception.h"
#include "Client/core/ServiceRequest.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/UserProfile.h"
#include "Client/messaging/NodeKeyFile.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const int MaxAttempts = 11;
const uint32_t RetryPauseMillis = 1000;

// Services of one account share the node-key file: each read-modify-write runs alone.
std::mutex& nodeKeyFileMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::mutex& sleepMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(uint32_t)>& retrySleep()
{
    static std::function<void(uint32_t)> sleep;
    return sleep;
}

void pauseBeforeRetry()
{
    std::function<void(uint32_t)> sleep;
    {
        std::lock_guard<std::mutex> lock(sleepMutex());
        sleep = retrySleep();
    }
    if (sleep)
        sleep(RetryPauseMillis);
    else
        lang::sleep(RetryPauseMillis);
}

}

std::string messagingPathSegment(const std::string& value)
{
    const bool dotsOnly = value == "." || value == "..";
    std::string segment;
    for (const char c : value)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '~' || (c == '.' && !dotsOnly))
        {
            segment += c;
        }
        else
        {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            segment += escaped;
        }
    }
    return segment;
}

namespace {

std::string indexKey(const Messaging::ActorHandle& actor)
{
    return actor.getType() + actor.getId();
}

}

void setMessagingRetrySleep(const std::function<void(uint32_t)>& sleep)
{
    std::lock_guard<std::mutex> lock(sleepMutex());
    retrySleep() = sleep;
}

Messaging::ErrorCode messagingErrorOf(int32_t code)
{
    switch (code)
    {
    case 205:
        return Messaging::ContentReset;
    case 400:
        return Messaging::InvalidParameters;
    case 403:
        return Messaging::PermissionDenied;
    case -1:
        return Messaging::NetworkError;
    default:
        return Messaging::RequestFailed;
    }
}

ServiceRequest messagingRequest(const MessagingContext& context, const std::string& path)
{
    return ServiceRequest(context.serviceName, "1.0", path);
}

void MessagingContext::post(const std::function<void()>& call) const
{
    lang::event::post(event, call);
}

void MessagingContext::fail(const Messaging::Failure& onFailure, Messaging::ErrorCode code) const
{
    if (onFailure)
        post([onFailure, code]() { onFailure(code); });
}

std::string MessagingContext::actorPath(const Messaging::ActorHandle& actor) const
{
    return "actor/" + messagingPathSegment(actor.wireKey());
}

std::string MessagingContext::messagePath(const Messaging::ActorHandle& actor) const
{
    return actorPath(actor) + "/message";
}

std::string MessagingContext::nodeKeyFileName() const
{
    return "vantor_messaging_" + identity->getUser().getAccountId();
}

std::string MessagingContext::nodeKeyHeader(const Messaging::ActorHandle& actor) const
{
    try
    {
        const std::string name = nodeKeyFileName();
        util::JSON content;
        {
            std::lock_guard<std::mutex> lock(nodeKeyFileMutex());
            content.parse(readNodeKeyFile(name));
        }
        return "Node-Key: " + content.at("nodes").at(indexKey(actor)).getString();
    }
    catch (const std::exception&)
    {
        return "Node-Key: _index";
    }
}

void MessagingContext::storeNodeKey(const Messaging::ActorHandle& actor, const std::string& nodeKey) const
{
    try
    {
        const std::string name = nodeKeyFileName();
        std::lock_guard<std::mutex> lock(nodeKeyFileMutex());
        util::JSON content;
        content.parse(readNodeKeyFile(name));
        if (content.isNull())
            content = util::JSON::Members();
        if (!content.hasObject("nodes"))
            content["nodes"] = util::JSON::Members();
        content["nodes"][indexKey(actor)] = nodeKey;
        writeNodeKeyFile(name, content.toString(false));
    }
    catch (const std::exception&)
    {
        // The request is repeated with the old key; one more 410 at worst.
    }
}

void MessagingContext::handleGone(const Messaging::ActorHandle& actor, const Exception& error) const
{
    if (error.getErrorCode() != 410)
        throw error;
    std::string node;
    try
    {
        util::JSON body;
        body.parse(error.what());
        node = body.getString("node");
    }
    catch (const util::JSON::JSONException& e)
    {
        throw Exception(e.what(), -2);
    }
    // A key that cannot stand in a header line would break every later request to the actor.
    if (node.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        throw Exception("Malformed node key in a 410 answer", -2);
    storeNodeKey(actor, node);
}

void MessagingContext::request(const std::function<void()>& work, const Messaging::ActorHandle& actor,
                               const Messaging::Failure& onFailure) const
{
    try
    {
        for (int attempt = 0; attempt < MaxAttempts; ++attempt)
        {
            if (attempt >= 2)
                pauseBeforeRetry();
            try
            {
                work();
                return;
            }
            catch (const Exception& e)
            {
                handleGone(actor, e);
            }
        }
        fail(onFailure, Messaging::RequestFailed);
    }
    catch (const Exception& e)
    {
        fail(onFailure, messagingErrorOf(e.getErrorCode()));
    }
}

}
