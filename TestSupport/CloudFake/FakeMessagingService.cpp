#include "TestSupport/CloudFake/FakeMessagingService.h"

#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace testsupport {

namespace {

const LoopbackReply MessagingUnauthorized = LoopbackReply::json(401, "{}");

// The objects of a body that holds several back to back; one content otherwise.
std::vector<std::string> messagingContentsOf(const std::string& body)
{
    std::vector<std::string> objects;
    int depth = 0;
    bool inString = false;
    size_t start = std::string::npos;
    for (size_t i = 0; i < body.size(); ++i)
    {
        const char c = body[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '{' && depth++ == 0)
        {
            start = i;
        }
        else if (c == '}' && depth > 0 && --depth == 0)
        {
            objects.push_back(body.substr(start, i + 1 - start));
        }
    }
    if (objects.empty())
        objects.push_back(body);
    return objects;
}

std::string messagingQueryValue(const std::string& query, const std::string& name)
{
    const FormFields fields = parseForm(query);
    return formValue(fields, name);
}

util::JSON fetchedElement(const FakeMessagingService::StoredMessage& message)
{
    util::JSON inner;
    inner["class"] = "text";
    inner["id"] = message.id;
    inner["from"] = message.from;
    inner["sender"] = message.from;
    inner["content"] = message.content;
    inner["timestamp"] = message.timestampMillis;
    util::JSON element;
    element["cursor"] = "c" + message.id.substr(1);
    element["message"] = inner;
    return element;
}

}

FakeMessagingService::FakeMessagingService(CloudFake& fake, const std::string& serviceName)
    : m_fake(fake), m_base("/" + serviceName + "/1.0/")
{
    allowType("u");
    allowType("g");
    routeActor("u");
    m_fake.route("POST", batchPath(), [this](const RecordedRequest& request) { return batch(request); });
}

std::string FakeMessagingService::actorPath(const std::string& key) const
{
    return m_base + "actor/" + key;
}

std::string FakeMessagingService::messagePath(const std::string& key) const
{
    return actorPath(key) + "/message";
}

std::string FakeMessagingService::batchPath() const
{
    return m_base + "batch/message";
}

std::string FakeMessagingService::accountOf(const RecordedRequest& request) const
{
    return m_fake.identity().accountOfAccessToken(request.header("X-Access-Token"));
}

void FakeMessagingService::allowType(const std::string& type)
{
    m_fake.route("POST", actorPath(type), [this, type](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return MessagingUnauthorized;
        std::string id;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            id = std::to_string(m_nextId++);
        }
        addActor(type + "-" + id, account);
        return LoopbackReply::json(201, "{\"id\":\"" + id + "\"}");
    });
}

void FakeMessagingService::addActor(const std::string& key, const std::string& owner, const std::string& node)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Actor& actor = m_actors[key];
        actor.owner = owner;
        actor.node = node;
    }
    routeActor(key);
}

void FakeMessagingService::routeActor(const std::string& key)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_routed.insert(key).second)
            return;
    }
    const std::string actor = actorPath(key);
    const std::string message = messagePath(key);
    auto on = [this, key](const std::string& what) {
        return [this, key, what](const RecordedRequest& request) { return handle(key, what, request, ""); };
    };
    m_fake.route("GET", actor, on("query"));
    m_fake.route("DELETE", actor, on("delete"));
    m_fake.route("POST", actor + "/modify", on("modify"));
    m_fake.route("POST", message, on("post"));
    m_fake.route("GET", message, on("fetch"));
    m_fake.route("DELETE", message, on("erase"));
    routeCursor(key, "unread");
}

void FakeMessagingService::routeCursor(const std::string& key, const std::string& cursor)
{
    m_fake.route("GET", messagePath(key) + "/" + cursor, [this, key, cursor](const RecordedRequest& request) {
        return handle(key, "fetch", request, cursor);
    });
}

std::string FakeMessagingService::resolve(const std::string& key, const std::string& account) const
{
    return key == "u" ? "u-" + account : key;
}

bool FakeMessagingService::wrongNode(const Actor& actor, const RecordedRequest& request, LoopbackReply& reply) const
{
    const std::string node = actor.node.empty() ? "node-a" : actor.node;
    if (m_mode == GoneWithoutJson)
        reply = LoopbackReply::json(410, "gone");
    else if (m_mode == AlwaysGone || (!actor.node.empty() && request.header("Node-Key") != actor.node))
        reply = LoopbackReply::json(410, "{\"node\":\"" + node + "\"}");
    else
        return false;
    return true;
}

LoopbackReply FakeMessagingService::handle(const std::string& pathKey, const std::string& what,
                                           const RecordedRequest& request, const std::string& cursor)
{
    const std::string account = accountOf(request);
    if (account.empty())
        return MessagingUnauthorized;
    const std::string key = resolve(pathKey, account);
    if (pathKey == "u" && !hasActor(key))
        addActor(key, account);
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_actors.find(key);
    if (found == m_actors.end())
        return LoopbackReply::json(404, "{\"error\":\"no such actor\"}");
    Actor& actor = found->second;
    LoopbackReply gone;
    if (wrongNode(actor, request, gone))
        return gone;
    if (what == "query")
    {
        util::JSON info;
        info["ownerAccountId"] = actor.owner;
        info["entitySize"] = static_cast<int64_t>(actor.messages.size());
        info["permissions"] = util::JSON::Array();
        return LoopbackReply::json(200, info.toString(false));
    }
    if (what == "delete")
    {
        m_actors.erase(found);
        return LoopbackReply::json(205, "");
    }
    if (what == "modify")
    {
        actor.lastModify = request.body;
        return LoopbackReply::json(200, "{}");
    }
    if (what == "post")
        return postMessages(actor, request, account);
    if (what == "erase")
    {
        const std::string id = messagingQueryValue(request.query, "id");
        for (auto message = actor.messages.begin(); message != actor.messages.end(); ++message)
            if (message->id == id)
            {
                actor.messages.erase(message);
                return LoopbackReply::json(200, "{}");
            }
        return LoopbackReply::json(404, "{}");
    }
    return fetch(actor, request, cursor, account);
}

std::string FakeMessagingService::newMessage(Actor& actor, const std::string& content, const std::string& from)
{
    const int n = m_nextId++;
    StoredMessage message;
    message.id = "m" + std::to_string(n);
    message.content = content;
    message.from = from;
    message.timestampMillis = 1000000 + n * 1000;
    actor.messages.push_back(message);
    return message.id;
}

LoopbackReply FakeMessagingService::postMessages(Actor& actor, const RecordedRequest& request,
                                                 const std::string& account)
{
    const bool wait = messagingQueryValue(request.query, "wait") == "true";
    std::string answer;
    std::vector<std::string> ids;
    const std::vector<std::string> contents =
        request.header("Content-Type").find("json") != std::string::npos ? messagingContentsOf(request.body)
                                                                          : std::vector<std::string>{request.body};
    for (const std::string& content : contents)
    {
        const std::string id = newMessage(actor, content, "u-" + account);
        ids.push_back(id);
        util::JSON object;
        object["id"] = id;
        if (wait)
        {
            util::JSON reply;
            reply["class"] = "reply";
            reply["id"] = "r" + id;
            reply["from"] = "actor";
            reply["content"] = content;
            reply["request"] = id;
            object["response"] = reply;
        }
        answer += (answer.empty() ? "" : "\n") + object.toString(false);
    }
    std::vector<std::pair<std::string, std::string>> cursors;
    for (const auto& entry : m_actors)
        if (&entry.second == &actor)
            for (const std::string& id : ids)
                cursors.emplace_back(entry.first, "c" + id.substr(1));
    m_mutex.unlock();
    for (const auto& cursor : cursors)
    {
        routeCursor(cursor.first, cursor.second);
        if (cursor.first.rfind("u-", 0) == 0)
            routeCursor("u", cursor.second);
    }
    m_mutex.lock();
    return LoopbackReply::json(wait ? 200 : 202, answer);
}

LoopbackReply FakeMessagingService::fetch(Actor& actor, const RecordedRequest& request, const std::string& cursor,
                                          const std::string& account)
{
    const bool backwards = messagingQueryValue(request.query, "backwards") == "true";
    const std::string amountText = messagingQueryValue(request.query, "amount");
    const size_t amount = amountText.empty() ? 0 : std::stoul(amountText);
    std::vector<StoredMessage*> chosen;
    size_t position = cursor.empty() || cursor == "unread" ? (backwards ? actor.messages.size() : 0) : 0;
    if (!cursor.empty() && cursor != "unread")
    {
        for (size_t i = 0; i < actor.messages.size(); ++i)
            if ("c" + actor.messages[i].id.substr(1) == cursor)
                position = backwards ? i : i + 1;
    }
    if (cursor == "unread")
    {
        for (StoredMessage& message : actor.messages)
            if (message.readBy.insert(account).second)
                chosen.push_back(&message);
    }
    else if (backwards)
    {
        for (size_t i = 0; i < position; ++i)
            chosen.push_back(&actor.messages[i]);
        if (amount != 0 && chosen.size() > amount)
            chosen.erase(chosen.begin(), chosen.end() - static_cast<long>(amount));
    }
    else
    {
        for (size_t i = position; i < actor.messages.size(); ++i)
            chosen.push_back(&actor.messages[i]);
    }
    if (!backwards && amount != 0 && chosen.size() > amount)
        chosen.resize(amount);
    if (chosen.empty())
        return LoopbackReply::json(204, "");
    util::JSON::Array elements;
    for (StoredMessage* message : chosen)
    {
        message->readBy.insert(account);
        elements.push_back(fetchedElement(*message));
    }
    util::JSON body;
    body["messages"] = elements;
    return LoopbackReply::json(200, body.toString(false));
}

LoopbackReply FakeMessagingService::batch(const RecordedRequest& request)
{
    const std::string account = accountOf(request);
    if (account.empty())
        return MessagingUnauthorized;
    util::JSON body;
    try
    {
        body.parse(request.body);
        std::lock_guard<std::mutex> lock(m_mutex);
        util::JSON answer;
        answer["batch"] = util::JSON::Members();
        for (const util::JSON& entry : body.getArray("requests"))
        {
            const std::string key = entry.getString("actor");
            auto found = m_actors.find(resolve(key, account));
            util::JSON result;
            if (found == m_actors.end())
            {
                result["errorCode"] = "notFound";
            }
            else
            {
                util::JSON::Array elements;
                for (const StoredMessage& message : found->second.messages)
                    elements.push_back(fetchedElement(message));
                result["messages"] = elements;
            }
            answer["batch"][key] = result;
        }
        return LoopbackReply::json(200, answer.toString(false));
    }
    catch (const std::exception&)
    {
        return LoopbackReply::json(400, "{}");
    }
}

std::string FakeMessagingService::addMessage(const std::string& key, const std::string& content,
                                             const std::string& from)
{
    std::string id;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        id = newMessage(m_actors[key], content, from);
    }
    routeActor(key);
    routeCursor(key, "c" + id.substr(1));
    if (key.rfind("u-", 0) == 0)
        routeCursor("u", "c" + id.substr(1));
    return id;
}

void FakeMessagingService::markRead(const std::string& key, const std::string& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (StoredMessage& message : m_actors[key].messages)
        message.readBy.insert(account);
}

void FakeMessagingService::setNode(const std::string& key, const std::string& node)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_actors[key].node = node;
}

void FakeMessagingService::setNodeMode(NodeMode mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
}

bool FakeMessagingService::hasActor(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_actors.count(key) != 0;
}

std::vector<FakeMessagingService::StoredMessage> FakeMessagingService::messagesOf(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_actors.find(key);
    return found == m_actors.end() ? std::vector<StoredMessage>() : found->second.messages;
}

std::string FakeMessagingService::lastModifyBody(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_actors.find(key);
    return found == m_actors.end() ? "" : found->second.lastModify;
}

}
