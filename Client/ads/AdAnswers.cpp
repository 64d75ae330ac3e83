/*
 * Turns response bodies into plain strings for AdRequester. The ad reader lets its errors escape,
 * which makes the fetch fail, while the voucher reader turns JSON errors into "", so a tracking
 * event that was answered still counts as sent.
 */
#include "Client/ads/AdAnswers.h"

#include "Client/core/Exception.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace ads {

std::map<std::string, std::string> readAdAnswer(const std::string& body)
{
    util::JSON answer;
    answer.parse(body);
    if (!answer.isObject())
        throw Exception(std::string("The ad answer is no JSON object but ") + util::JSON::typeName(answer.getType()));
    std::map<std::string, std::string> parameters;
    // Flattens one level: {"type":"image","muted":true} gives "image" and "true", and a nested
    // object stays one JSON text.
    for (const auto& member : answer.getObject())
        parameters[member.first] = member.second.isString() ? member.second.getString() : member.second.toString(false);
    return parameters;
}

std::string readVoucherId(const std::string& body)
{
    if (body == "OK")
        return "";
    try
    {
        util::JSON answer;
        answer.parse(body);
        if (!answer.hasObject("voucher"))
            return "";
        const util::JSON& voucher = answer.at("voucher");
        return voucher.hasString("id") ? voucher.getString("id") : "";
    }
    catch (const util::JSON::JSONException&)
    {
        return "";
    }
}

}
}
