/*
 * Reads the text bodies that come back from the microblog and turns them into plain results or
 * error codes. The status and friends readers share one parsing step, which turns a JSON exception
 * into a false return with a reason, and one conversion that accepts identifiers as numbers or as
 * texts. The reverse authentication's form is split into pairs, and a second function renders such
 * pairs for the log.
 */
#include "Client/social/TwitterAnswers.h"

#include <cmath>
#include <cstdio>

#include "Client/social/SocialServiceResponse.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/SocialServiceUtils.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

// A number's decimal text (whole numbers without a fraction) or a text as it
// is; false for other kinds.
bool textOf(const util::JSON& value, std::string& text)
{
    if (value.isString())
    {
        text = value.getString();
        return true;
    }
    if (!value.isNumber())
        return false;
    const double number = value.getDouble();
    // Both sides are compared as doubles, so a large whole number still takes this branch and its
    // digits come from getLong. 12.0 gives "12", while 0.5 falls through to the format below.
    if (std::isfinite(number) && static_cast<double>(value.getLong()) == number)
    {
        text = std::to_string(value.getLong());
        return true;
    }
    char buffer[64];
    // Seventeen significant digits are enough to read the same double back, and the longest such
    // text fits well within 64 characters.
    std::snprintf(buffer, sizeof(buffer), "%.17g", number);
    text = buffer;
    return true;
}

bool parseTwitterObject(const std::string& body, util::JSON& json, std::string& error)
{
    try
    {
        json.parse(body);
    }
    catch (const util::JSON::JSONException& problem)
    {
        error = problem.what();
        return false;
    }
    if (!json.isObject())
    {
        error = "the answer is not a JSON object";
        return false;
    }
    return true;
}

bool isDuplicate(const util::JSON& json)
{
    if (!json.hasArray("errors"))
        return false;
    const util::JSON::Array& errors = json.getArray("errors");
    // Only the first error is looked at, and its shape is checked before its code is read.
    if (errors.empty() || !errors[0].isObject() || !errors[0].hasNumber("code"))
        return false;
    return errors[0].at("code").getLong() == 187;
}

}

TwitterStatusAnswer readStatusUpdateAnswer(const std::string& body, int httpStatus)
{
    TwitterStatusAnswer answer;
    util::JSON json;
    std::string error;
    if (parseTwitterObject(body, json, error))
    {
        std::string id;
        // The id is looked for before the HTTP status, so a body that names a post counts as
        // posted whatever the status. An empty id does not count.
        if (json.hasKey("id") && textOf(json.at("id"), id) && !id.empty())
        {
            answer.sharedPostId = id;
            return answer;
        }
        if (httpStatus == 403 && isDuplicate(json))
        {
            answer.errorCode = kSocialErrorDuplicatePost;
            return answer;
        }
    }
    answer.errorCode = kSocialErrorPostFailed;
    return answer;
}

bool readFriendsPage(const std::string& body, SocialGetFriendsResult& page, std::string& error)
{
    util::JSON json;
    if (!parseTwitterObject(body, json, error))
        return false;
    if (!json.hasArray("ids"))
    {
        error = "the answer has no list of ids";
        return false;
    }
    // Cleared only once the body has its list, so the earlier failures leave the caller's page
    // untouched. A bad id further down leaves the ids read before it in the page.
    page = SocialGetFriendsResult();
    for (const util::JSON& element : json.getArray("ids"))
    {
        SocialUser user;
        if (!textOf(element, user.userId))
        {
            error = "an id is neither a number nor a text";
            return false;
        }
        page.friends.push_back(user);
    }
    // With 4,999 ids nextPage keeps its initial value even if the body has a cursor; from 5,000 on
    // the cursor is taken over.
    if (page.friends.size() >= kTwitterFriendsPageSize && json.hasKey("next_cursor"))
        textOf(json.at("next_cursor"), page.nextPage);
    return true;
}

std::map<std::string, std::string> readReverseAuthAnswer(const std::string& body)
{
    return SocialServiceUtils::parseURLQueryString(body);
}

std::string describeReverseAuthAnswer(const std::map<std::string, std::string>& pairs)
{
    std::string text = "{";
    for (const auto& pair : pairs)
    {
        const bool secret = pair.first == "oauth_token" || pair.first == "oauth_token_secret";
        if (text.size() > 1)
            text += ", ";
        text += pair.first + ": " + (secret ? std::string("****") : pair.second);
    }
    return text + "}";
}

}
