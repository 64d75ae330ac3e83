#pragma once
// The identity service of the cloud fake: device logins, account token
// refreshes, the own profile and the avatar images it names.
//
// - POST "/identity/2.0/access": checks the form's fields and their order and
//   the client signature (made from "clientSalt" with ClientSecret); answers
//   new device tokens ("device-access-<n>", "device-refresh-<n>"); 400 for a
//   bad form, 403 for a bad signature or client.
// - POST "/identity/3.0/refresh": authorised by a device access token (401
//   otherwise), fields "level1RefreshToken" then "refreshToken"; rotates the
//   account's tokens; 403 for an unknown refresh token.
// - GET and POST "/identity/3.0/profile/own": authorised by an account's
//   access token; POST merges the "model" field's "personal" and
//   "phoneNumber" into the profile and answers it.
// - GET "/avatars/<file name>": the bytes of an added image.
// - GET "/identity/2.0/time": {"time": <seconds>}, authorised by an account's
//   or the device's access token.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeIdentityService
{
public:
    static const char* const ClientId;
    static const char* const ClientSecret;
    static const char* const AccessPath;
    static const char* const RefreshPath;
    static const char* const ProfilePath;
    static const char* const TimePath;

    struct AvatarImage
    {
        std::string url;
        std::string hash;  // upper-case SHA-1 text of the bytes
        int64_t size;
    };

    explicit FakeIdentityService(CloudFake& fake);

    // Device logins are taken from this client instead of ClientId signed with ClientSecret (a
    // program whose own texts the test cannot set, such as the player).
    void acceptClient(const std::string& clientId, const std::string& clientSecret);
    std::string clientId() const;
    // "expiresIn" of every token answer (3600 at first).
    void setExpiresIn(int32_t seconds);
    // "segment" of every token answer ("3, 7" at first); "" leaves it out.
    void setSegment(const std::string& segment);

    // Adds an account and answers its first refresh token. Without a profile
    // text it gets {"accountId": id, "publicAccountId": "public-" + id,
    // "personal": {"nickName": id}}.
    std::string addAccount(const std::string& accountId, const std::string& profile = "");
    // Gives the account a current access token, as a login would, and answers it.
    std::string loginAccount(const std::string& accountId);
    std::string refreshTokenOf(const std::string& accountId) const;
    std::string accessTokenOf(const std::string& accountId) const;
    // The account whose current access token this is; "" for none.
    std::string accountOfAccessToken(const std::string& token) const;
    bool isDeviceAccessToken(const std::string& token) const;
    void setProfile(const std::string& accountId, const std::string& profile);
    std::string profileOf(const std::string& accountId) const;

    // Served at "/avatars/" + file name.
    AvatarImage addAvatarImage(const std::string& fileName, const std::string& bytes);
    std::string avatarPath(const std::string& fileName) const;

    // New access and refresh tokens for the account, as a login gives them;
    // answers the access-response text ("accessToken", "refreshToken",
    // "expiresIn", "segment").
    std::string issueTokens(const std::string& accountId);
    // The account whose current refresh token this is; "" for none.
    std::string accountOfRefreshToken(const std::string& token) const;
    int32_t expiresIn() const;
    std::string segment() const;
    // The time the time route answers (1700000000 at first).
    void setTime(int64_t seconds);
    // From now on the time route answers the calendar time (until the next setTime).
    void followClock();

    // The fields of every device login, in arrival order.
    std::vector<FormFields> deviceLoginForms() const;

private:
    struct Account
    {
        std::string refreshToken;
        std::string accessToken;
        std::string profile;
        int32_t generation = 0;
    };

    LoopbackReply access(const RecordedRequest& request);
    LoopbackReply refresh(const RecordedRequest& request);
    LoopbackReply profileGet(const RecordedRequest& request);
    LoopbackReply profilePost(const RecordedRequest& request);
    std::string tokensAnswer(const std::string& accessToken, const std::string& refreshToken) const;
    static std::string checkLoginForm(const FormFields& fields);

    CloudFake& m_fake;
    mutable std::mutex m_mutex;
    std::string m_clientId = ClientId;
    std::string m_clientSecret = ClientSecret;
    int32_t m_expiresIn = 3600;
    int64_t m_time = 1700000000;
    bool m_followClock = false;
    std::string m_segment = "3, 7";
    int32_t m_deviceLogins = 0;
    std::set<std::string> m_deviceAccessTokens;
    std::set<std::string> m_deviceRefreshTokens;
    std::map<std::string, Account> m_accounts;
};

}
