/*
 * Turns the JSON body of a login answer into Tokens, converting the relative lifetime into an
 * absolute time and any JSON failure into an svc::Exception.
 */
#include "Client/identity/AccessResponse.h"

#include "Client/core/Exception.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

Tokens parseAccessResponse(const std::string& body)
{
    std::string accessToken;
    std::string refreshToken;
    std::string segments;
    int64_t expiresAt = 0;
    try
    {
        util::JSON answer;
        answer.parse(body);
        accessToken = answer.getString("accessToken");
        refreshToken = answer.getString("refreshToken");
        if (answer.hasString("segment"))
            segments = answer.getString("segment");
        const int32_t expiresIn = answer.getInt("expiresIn");
        // Added to the wall clock in seconds: at 1000500 ms, a lifetime of 3600 gives 1000 + 3600
        // = 4600. Otherwise expiresAt stays 0.
        if (expiresIn > 0)
            expiresAt = lang::getWallClockMillis() / 1000 + expiresIn;
    }
    catch (const util::JSON::JSONException&)
    {
        throw Exception("JSON parse error when parsing access response");
    }
    if (refreshToken.empty() || accessToken.empty())
        throw Exception("Server responded with empty access token");
    return Tokens(accessToken, refreshToken, expiresAt, segments);
}

}
