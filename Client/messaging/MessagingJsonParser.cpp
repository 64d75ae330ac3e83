#include "Client/messaging/MessagingJsonParser.h"

#include "Client/core/Exception.h"
#include "Client/messaging/JsonObjectRun.h"

namespace svc {
namespace MessagingJsonParser {

namespace {

const char* const Malformed = "MessagingJsonParser: Malformed JSON response.";

util::JSON parsed(const std::string& text)
{
    util::JSON json;
    json.parse(text);
    return json;
}

// Runs a reader, turning the JSON errors it meets into svc::Exception code -2.
template <class Read>
auto reading(Read read) -> decltype(read())
{
    try
    {
        return read();
    }
    catch (const util::JSON::JSONException& e)
    {
        throw Exception(e.what(), -2);
    }
}

Message readMessage(const util::JSON& object, const std::string& cursor, bool skipRequest, int32_t malformedCode)
{
    std::string messageClass, id, sender, from, content;
    int64_t timestamp = 0;
    Message::Attributes attributes;
    for (const auto& member : object.getObject())
    {
        const std::string& key = member.first;
        const util::JSON& value = member.second;
        if (key == "class")
            messageClass = value.getString();
        else if (key == "id")
            id = value.getString();
        else if (key == "from")
            from = value.getString();
        else if (key == "sender")
            sender = value.isString() ? value.getString() : std::string();
        else if (key == "content")
            content = value.isString() ? value.getString() : std::string();
        else if (key == "timestamp")
            timestamp = value.getLong() / 1000;
        else if (key == "request" && skipRequest)
            continue;
        else
            attributes[key] = value.isString() ? value.getString() : value.toString(false);
    }
    if (messageClass.empty() || id.empty() || from.empty())
        throw Exception(Malformed, malformedCode);
    return Message(messageClass, id, cursor, sender, from, content, timestamp, attributes);
}

Message readFetched(const util::JSON& element)
{
    const std::string& cursor = element.getString("cursor");
    const util::JSON& message = element.at("message");
    message.checkType(util::JSON::Type::Object);
    return readMessage(message, cursor, false, -1);
}

std::vector<Message> readMessageArray(const util::JSON::Array& elements)
{
    std::vector<Message> messages;
    messages.reserve(elements.size());
    for (const util::JSON& element : elements)
        messages.push_back(readFetched(element));
    return messages;
}

int32_t levelOf(const std::string& attributes)
{
    if (attributes == "r")
        return 1;
    if (attributes == "w")
        return 2;
    if (attributes == "rw")
        return 3;
    return 0;
}

}

std::vector<Message> parseMessages(const std::string& text)
{
    return reading([&]() { return readMessageArray(parsed(text).getArray("messages")); });
}

Message parseFetchedMessage(const std::string& text)
{
    return reading([&]() { return readFetched(parsed(text)); });
}

Message parseAskResponse(const std::string& text)
{
    return reading([&]() {
        const util::JSON root = parsed(text);
        const util::JSON& response = root.at("response");
        response.checkType(util::JSON::Type::Object);
        return readMessage(response, "", true, -2);
    });
}

Messaging::ActorInfo parseActorInfo(const std::string& text)
{
    return reading([&]() {
        const util::JSON root = parsed(text);
        std::string owner, metadata;
        Messaging::ActorInfo::Names relations, properties;
        Messaging::ActorPermissions permissions;
        int32_t entitySize = 0;
        for (const auto& member : root.getObject())
        {
            const std::string& key = member.first;
            const util::JSON& value = member.second;
            if (key == "ownerAccountId" && !value.isNull())
            {
                owner = value.getString();
            }
            else if (key == "relations")
            {
                for (const util::JSON& relation : value.getArray())
                    relations.insert({relation.getString("name"), relation.getString("owner")});
            }
            else if (key == "entitySize")
            {
                entitySize = value.getInt();
            }
            else if (key == "properties")
            {
                for (const auto& property : value.getObject())
                    properties[property.first] = property.second.getString();
            }
            else if (key == "permissions")
            {
                for (const util::JSON& entry : value.getArray())
                    permissions.setPermission(entry.getString("accountId"), levelOf(entry.getString("attributes")));
            }
            else if (key == "metadata" && !value.isNull())
            {
                metadata = value.getString();
            }
        }
        if (owner.empty() || entitySize < 0)
            throw Exception(Malformed, -2);
        return Messaging::ActorInfo(owner, relations, properties, permissions, metadata, entitySize);
    });
}

std::string parseMessageId(const std::string& text)
{
    return reading([&]() { return parsed(text).getString("id"); });
}

std::string parseActorId(const std::string& text)
{
    return parseMessageId(text);
}

std::vector<std::string> parseMessageIds(const std::string& text)
{
    std::vector<std::string> ids;
    for (const std::string& object : splitJsonObjectRun(text))
        ids.push_back(parseMessageId(object));
    return ids;
}

std::vector<Messaging::FetchResponse> parseFetchManyResponse(const std::string& text)
{
    return reading([&]() {
        std::vector<Messaging::FetchResponse> responses;
        const util::JSON root = parsed(text);
        for (const auto& entry : root.getObject("batch"))
        {
            const std::string& key = entry.first;
            if (key.size() < 3)
                throw Exception("Invalid actor ID", -2);
            std::vector<Message> messages;
            std::string errorCode;
            if (entry.second.hasKey("errorCode"))
                errorCode = entry.second.getString("errorCode");
            else if (entry.second.hasKey("messages"))
                messages = readMessageArray(entry.second.getArray("messages"));
            responses.emplace_back(Messaging::ActorHandle(key.substr(0, 1), key.substr(2)), messages, errorCode);
        }
        return responses;
    });
}

util::JSON permissionsToJson(const Messaging::ActorPermissions& permissions)
{
    util::JSON::Array entries;
    entries.reserve(permissions.getPermissions().size());
    for (const auto& entry : permissions.getPermissions())
    {
        if (entry.second <= 0)
            continue;
        util::JSON object;
        object["accountId"] = entry.first;
        object["attributes"] = entry.second == 1 ? "r" : entry.second == 2 ? "w" : "rw";
        entries.push_back(object);
    }
    return util::JSON(entries);
}

util::JSON createActorBody(const Messaging::ActorPermissions& permissions, const std::string& metadata, int64_t ttl,
                           int64_t timeToWrite)
{
    util::JSON body;
    if (!metadata.empty())
        body["metadata"] = metadata;
    if (ttl > 0)
        body["ttl"] = ttl;
    if (timeToWrite > 0)
        body["timeToWrite"] = timeToWrite;
    body["permissions"] = permissionsToJson(permissions);
    return body;
}

util::JSON modifyPermissionsBody(const Messaging::ActorPermissions& permissions, const std::string& cursor)
{
    util::JSON body;
    body["cursor"] = cursor.empty() ? std::string("0") : cursor;
    body["permissions"] = permissionsToJson(permissions);
    return body;
}

util::JSON fetchManyBody(const std::vector<Messaging::FetchRequest>& requests)
{
    util::JSON::Array entries;
    for (const Messaging::FetchRequest& request : requests)
    {
        util::JSON entry;
        entry["actor"] = request.getActor().wireKey();
        if (!request.getCursor().empty())
            entry["cursor"] = request.getCursor();
        entry["backwards"] = request.getDirection() == Messaging::Backwards;
        if (request.getAmount() != 0)
            entry["amount"] = request.getAmount();
        entries.push_back(entry);
    }
    util::JSON body;
    body["requests"] = util::JSON(entries);
    return body;
}

}
}
