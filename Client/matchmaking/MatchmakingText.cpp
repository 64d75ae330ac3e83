/*
 * Turns names and variant maps into the text that matchmaking requests carry, and reads the
 * answers back into plain lists and maps. Attributes pass through VariantMap in both directions,
 * and entries without a counterpart are logged and skipped. The answer readers differ in how they
 * treat a half-readable list: parseMatchResponse gives it up by throwing, while the lobby and join
 * readers keep what they had and leave complete at false.
 */
#include "Client/matchmaking/MatchmakingText.h"

#include <cctype>
#include <cstdio>

#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const char* const ImplTag = "VantorOfflineMatchmaker_Impl";

void logInfo(const char* format, const std::string& key)
{
    lang::log::write(ImplTag, lang::log::Info, format, key.c_str());
}

}

MatchmakerRequest::MatchmakerRequest(const std::string& path) : ServiceRequest("matchmaking", "1.0", path) {}

std::string matchmakingPathSegment(const std::string& name)
{
    // A segment made up of dots alone would act as a step in the path, so "." becomes "%2E" and
    // ".." becomes "%2E%2E", while "a.b" stays as it is.
    const bool dotsOnly = name == "." || name == "..";
    std::string segment;
    for (const char c : name)
    {
        // std::isalnum is undefined for negative values, which a plain char can hold for bytes
        // above 127.
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool plain = std::isalnum(byte) || c == '-' || c == '_' || c == '~' || (c == '.' && !dotsOnly);
        if (plain)
        {
            segment += c;
        }
        else
        {
            // Room for "%", two hex digits and the closing zero: a space becomes "%20", and a
            // two-byte UTF-8 letter becomes two such groups.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            segment += escaped;
        }
    }
    return segment;
}

util::JSON variantMapToJson(const VariantMap& values)
{
    util::JSON json;
    for (const auto& entry : values)
    {
        switch (entry.second.getType())
        {
        case Variant::String:
            json[entry.first] = entry.second.getString();
            break;
        case Variant::Bool:
            json[entry.first] = entry.second.getBool();
            break;
        case Variant::Integer:
            json[entry.first] = entry.second.getLong();
            break;
        case Variant::Double:
            json[entry.first] = entry.second.getDouble();
            break;
        default:
            lang::log::write(ImplTag, lang::log::Info, "JSON parse error: unsupported property value type for %s",
                             entry.first.c_str());
            break;
        }
    }
    return json;
}

VariantMap jsonToMapOfVariant(const std::string& text)
{
    VariantMap values;
    try
    {
        util::JSON json;
        json.parse(text);
        for (const auto& member : json.getObject())
        {
            const util::JSON& value = member.second;
            if (value.isNull())
                logInfo("JSON parse error: Ignoring Null value for %s.", member.first);
            else if (value.isBool())
                values[member.first] = Variant(value.getBool());
            else if (value.isString())
                values[member.first] = Variant(value.getString());
            else if (value.isNumber())
            {
                // JSON has a single number type, so the written form decides: 5 becomes an integer
                // and 2.5 a double. The comma is checked as well as the point.
                const std::string written = value.toString(false);
                if (written.find('.') == std::string::npos && written.find(',') == std::string::npos)
                    values[member.first] = Variant(value.getLong());
                else
                    values[member.first] = Variant(value.getDouble());
            }
            else
                logInfo("JSON parse error: property value not supported for %s. Ignoring the property", member.first);
        }
    }
    catch (const util::JSON::JSONException& e)
    {
        lang::log::write("VantorManager", lang::log::Error, "JSON object parsing failed: '%s'", e.what());
    }
    return values;
}

VariantMap parseAttributesResponse(const std::string& body)
{
    util::JSON answer;
    answer.parse(body);
    if (!answer.isObject() || !answer.hasObject("attributes"))
        return VariantMap();
    // Written out as text again so that the members go through the same type rules and log lines
    // as any other map.
    return jsonToMapOfVariant(answer.at("attributes").toString(false));
}

std::vector<std::string> parseMatchResponse(const std::string& body)
{
    util::JSON answer;
    answer.parse(body);
    std::vector<std::string> ids;
    // All or nothing: an element that cannot be read throws, and the ids collected before it are
    // lost with the local list.
    for (const util::JSON& account : answer.getArray("accounts"))
        ids.push_back(account.getString("id"));
    return ids;
}

LobbyList parseLobbyList(const std::string& body)
{
    LobbyList list;
    util::JSON answer;
    answer.parse(body);
    try
    {
        for (const util::JSON& room : answer.getArray("lobbyRooms"))
            list.names.push_back(room.getString("name"));
        // Reached when every room was read. If one throws, the names before it stay in the list
        // and complete remains false.
        list.complete = true;
    }
    catch (const std::exception&)
    {
    }
    return list;
}

JoinAnswer parseJoinResponse(const std::string& body)
{
    JoinAnswer result;
    util::JSON answer;
    answer.parse(body);
    try
    {
        // The flow is optional, and without it flowId stays empty. It is read before the accounts,
        // so an unreadable account list does not cost the caller the id.
        if (answer.hasObject("flow"))
            result.flowId = answer.at("flow").getString("flowId");
        for (const util::JSON& account : answer.getArray("accounts"))
            result.accounts.push_back(account.getString("id"));
        result.complete = true;
    }
    catch (const std::exception&)
    {
    }
    return result;
}

}
