#pragma once
// The messaging service of the cloud fake under "/<service>/1.0/", authorised
// by an account's access token (401 otherwise). Actors live under their keys
// (type "-" id); the key "u" alone is the asking account's own actor "u-<account>".
// - POST "actor/<type>" creates an actor of the asking owner: 201 {"id"};
// - GET, DELETE "actor/<key>": the description, or 205 after deleting;
// - POST "actor/<key>/modify" {"cursor", "permissions"}: 200;
// - POST "actor/<key>/message": one content, or several objects back to back;
//   202 with {"id"} per message, or with "wait=true" 200 with one
//   {"id", "response": {...}} per message, each reply echoing the content;
// - GET "actor/<key>/message[/<cursor>]" with "amount" and "backwards":
//   {"messages": [{"cursor", "message"}...]} in stream order, 204 when none;
//   the cursor "unread" gives what the asking account has not read and marks it read;
// - DELETE "actor/<key>/message?id=": 200, 404 for an unknown id;
// - POST "batch/message" {"requests"}: {"batch": {key: {"messages"} or {"errorCode"}}}.
// Each actor sits on a node: a request whose "Node-Key" line names another
// answers 410 {"node"} (an actor without a node takes any key). Scripted
// answers come through CloudFake::queueAnswer on the paths below.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeMessagingService
{
public:
    enum NodeMode
    {
        RouteByNode,
        AlwaysGone,         // every actor request answers 410 {"node"}
        GoneWithoutJson,    // every actor request answers 410 with a body that is not JSON
    };

    struct StoredMessage
    {
        std::string id;
        std::string content;
        std::string from;
        int64_t timestampMillis;
        std::set<std::string> readBy;
    };

    explicit FakeMessagingService(CloudFake& fake, const std::string& serviceName = "messaging");
    FakeMessagingService(const FakeMessagingService&) = delete;
    FakeMessagingService& operator=(const FakeMessagingService&) = delete;

    std::string actorPath(const std::string& key) const;
    std::string messagePath(const std::string& key) const;
    std::string batchPath() const;

    // Adds an actor with this key, owner and node ("" takes any node key).
    void addActor(const std::string& key, const std::string& owner, const std::string& node = "");
    // Lets "actor/<type>" create actors of the type ("u" and "g" at first).
    void allowType(const std::string& type);
    // Appends a message to the actor's stream and answers its id.
    std::string addMessage(const std::string& key, const std::string& content, const std::string& from = "system");
    // Marks every message of the actor read by the account.
    void markRead(const std::string& key, const std::string& account);
    void setNode(const std::string& key, const std::string& node);
    void setNodeMode(NodeMode mode);
    bool hasActor(const std::string& key) const;
    std::vector<StoredMessage> messagesOf(const std::string& key) const;
    // The last permission body an actor took ("" when none).
    std::string lastModifyBody(const std::string& key) const;

private:
    struct Actor
    {
        std::string owner;
        std::string node;
        std::string lastModify;
        std::vector<StoredMessage> messages;
    };

    void routeActor(const std::string& key);
    void routeCursor(const std::string& key, const std::string& cursor);
    std::string accountOf(const RecordedRequest& request) const;
    // The stored key a path key names for the asking account.
    std::string resolve(const std::string& key, const std::string& account) const;
    // Checks the node line; true and the 410 answer when the request is on the wrong node.
    bool wrongNode(const Actor& actor, const RecordedRequest& request, LoopbackReply& reply) const;
    LoopbackReply handle(const std::string& key, const std::string& what, const RecordedRequest& request,
                         const std::string& cursor);
    LoopbackReply postMessages(Actor& actor, const RecordedRequest& request, const std::string& account);
    LoopbackReply fetch(Actor& actor, const RecordedRequest& request, const std::string& cursor,
                        const std::string& account);
    LoopbackReply batch(const RecordedRequest& request);
    std::string newMessage(Actor& actor, const std::string& content, const std::string& from);

    CloudFake& m_fake;
    std::string m_base;
    mutable std::mutex m_mutex;
    std::map<std::string, Actor> m_actors;
    std::set<std::string> m_routed;
    NodeMode m_mode = RouteByNode;
    int m_nextId = 1;
};

}
