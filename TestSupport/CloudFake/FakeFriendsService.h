#pragma once
// The friends routes of the cloud fake's identity service, under
// "/identity/2.0/", authorised by an account's access token (401 otherwise):
// - POST "external/connect" {"provider", "externalAttributes": {"userId", ...}}
//   and POST "<provider>/upgrade" (form with "userId"): links the network user
//   to the account and adds {"provider", "id"} to the account's profile
//   "socialNetworks"; 400 without a provider or user id.
// - POST "friends" (form "networkId"..., "networkProvider"): keeps the
//   uploaded network ids of the account.
// - GET "friends": {"socialFriends": [{"id", "socialNetworks": [{"networkId",
//   "provider", "socialAttributes": {}}]}]}, the accounts linked through the
//   uploaded ids.
// - POST "external/disconnect" (form "provider"): removes the link.

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeFriendsService
{
public:
    static const char* const ConnectPath;
    static const char* const FriendsPath;
    static const char* const DisconnectPath;

    explicit FakeFriendsService(CloudFake& fake);
    FakeFriendsService(const FakeFriendsService&) = delete;
    FakeFriendsService& operator=(const FakeFriendsService&) = delete;

    static std::string upgradePath(const std::string& provider);
    // Links as a connect of that account would, without touching its profile;
    // a name goes out as the friend's "socialAttributes" "name".
    void link(const std::string& accountId, const std::string& provider, const std::string& networkUserId,
              const std::string& name = "");
    // The network user linked to the account; "" when none.
    std::string linkedUser(const std::string& accountId, const std::string& provider) const;
    std::vector<std::pair<std::string, std::string>> uploadedIds(const std::string& accountId) const;

private:
    std::string accountOf(const RecordedRequest& request) const;
    LoopbackReply connect(const std::string& account, const std::string& provider, const std::string& userId);
    LoopbackReply friends(const std::string& account) const;

    CloudFake& m_fake;
    mutable std::mutex m_mutex;
    // account -> provider -> network user id
    std::map<std::string, std::map<std::string, std::string>> m_links;
    // account -> provider -> display name
    std::map<std::string, std::map<std::string, std::string>> m_names;
    // account -> (provider, network id)
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> m_uploads;
};

}
