#pragma once
// The account logins of the cloud fake: the session login, the guest, e-mail
// and social network logins of the identity service, the account operations
// and the test devices. Accounts live in the fake's identity service; this
// service binds them to installations, addresses and network users.
//
// - POST "/session/1/apps/<client id>/sessions": {"access": {...}, "refresh":
//   {"token": null or text}}. A null token makes (or finds) the guest account
//   of the access object's "installationId"; a known refresh token gives its
//   account; any other 401. Answers "userAuth", "segments", "profile", "config".
// - "/identity/2.0/guest/login" (401 for an unknown "persistentGuid"),
//   "guest/register", "/identity/3.0/guest/upgrade" (412 for a taken address).
// - "/identity/3.0/gwid/login" (404 unknown address, 412 not verified, 401
//   wrong password), "gwid/register" (400 bad form, 412 taken, 451 under 13),
//   "gwid/validate/email" ({"code": 0 free, 10 taken}), "gwid/reset/password"
//   (404 unknown address).
// - "external/auth" (JSON): the account of the network user; a guest account
//   that asks keeps its id and gets the network, else a new account.
// - "external/remove", "external/disconnect", "profile/nickname/validate",
//   "profile/search" (one profile per line), all with an account's token.
// - POST "/session/1/apps/<client id>/test_devices" {"name"}; the DELETE of
//   ".../test_devices/<name>" exists once the name was registered.
// Statuses a test wants otherwise are queued on the fake.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "TestSupport/CloudFake/CloudFake.h"

namespace util {
class JSON;
}

namespace testsupport {

class FakeLoginService
{
public:
    static const char* const SessionPath;
    static const char* const TestDevicesPath;

    explicit FakeLoginService(CloudFake& fake);

    // The "config" object of every session answer ({} at first).
    void setSessionConfig(const std::string& json);
    // A verified e-mail account; answers its account id.
    std::string addEmailAccount(const std::string& email, const std::string& password, bool verified = true);
    // Links a network user ("facebook", "1234") to the account.
    void linkNetwork(const std::string& accountId, const std::string& provider, const std::string& userId);
    // The guest account bound to the installation or guest id; "" for none.
    std::string guestAccountOf(const std::string& guid) const;
    std::string accountOfEmail(const std::string& email) const;
    std::string publicIdOf(const std::string& accountId) const;
    // Registered test device names.
    bool hasTestDevice(const std::string& name) const;
    // Registrations whose birthday year is after this are refused 451
    // (the current year minus 13 at first).
    void setLatestAdultYear(int32_t year);
    // Session logins and test-device registrations are also taken at the paths of this client
    // (see CloudFake::acceptClient).
    void addSessionPathOf(const std::string& clientId);

private:
    LoopbackReply sessionLogin(const RecordedRequest& request);
    LoopbackReply guestLogin(const RecordedRequest& request);
    LoopbackReply guestRegister(const RecordedRequest& request);
    LoopbackReply guestUpgrade(const RecordedRequest& request);
    LoopbackReply emailLogin(const RecordedRequest& request);
    LoopbackReply emailRegister(const RecordedRequest& request);
    LoopbackReply validateEmail(const RecordedRequest& request);
    LoopbackReply resetPassword(const RecordedRequest& request);
    LoopbackReply externalAuth(const RecordedRequest& request);
    LoopbackReply externalUnlink(const RecordedRequest& request);
    LoopbackReply validateNickname(const RecordedRequest& request);
    LoopbackReply searchProfiles(const RecordedRequest& request);
    LoopbackReply registerTestDevice(const RecordedRequest& request);

    std::string newAccount(const std::string& prefix);
    std::string accountOfRequest(const RecordedRequest& request) const;
    void editProfile(const std::string& accountId, const std::function<void(util::JSON&)>& edit);

    struct EmailAccount
    {
        std::string password;
        std::string accountId;
        bool verified = true;
    };

    CloudFake& m_fake;
    mutable std::mutex m_mutex;
    // Numbered by kind ("guest-1", "member-1"), so that a seeded member leaves the guests' names as they were.
    std::map<std::string, int32_t> m_accounts;
    int32_t m_latestAdultYear;
    std::string m_sessionConfig = "{}";
    std::map<std::string, std::string> m_guests;          // guid -> account
    std::map<std::string, EmailAccount> m_emails;         // address -> account
    std::map<std::string, std::string> m_networkUsers;    // provider + "/" + user -> account
    std::map<std::string, bool> m_testDevices;
};

}
