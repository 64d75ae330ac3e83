#pragma once
// The friends cache's implementation; see FriendsCache. Its store is named
// "vantor_friends_store_" + the account's public id.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/identity/FriendsCache.h"
#include "Client/social/Social.h"
#include "Quillon/source/lang/Ptr.h"

namespace lang {
namespace event {
class Link;
}
}

namespace util {
class JSON;
}

namespace svc {

namespace friends {

class FriendsCacheImpl
{
public:
    explicit FriendsCacheImpl(Friends* friendsService);
    virtual ~FriendsCacheImpl();
    FriendsCacheImpl(const FriendsCacheImpl&) = delete;
    FriendsCacheImpl& operator=(const FriendsCacheImpl&) = delete;

    void update(const std::function<void()>& onUpdated);
    std::vector<User> getFriends() const;
    User* getFriend(const std::string& accountId);
    std::vector<User::SocialNetworkProfile> getSocialNetworkFriends(User::SocialNetwork network, size_t count) const;
    Friends* getFriendsService() const { return m_friendsService; }

    // Replaces both lists with the store's; a store of another form empties them.
    void fromJson(const util::JSON& store);
    util::JSON toJson() const;
    std::string storeName() const;

private:
    using Token = std::shared_ptr<std::atomic<FriendsCacheImpl*>>;

    void load();
    void save();
    void refresh(User::SocialNetwork network);
    void updateSocialNetworkFriends(User::SocialNetwork network);
    void onSocialFriends(const Social::GetFriendsResponse& response);
    void addSocialNetworkFriend(User::SocialNetwork network, const Social::User& user);
    void mergeProfiles();

    std::map<std::string, User> m_friends;
    std::map<User::SocialNetwork, std::map<std::string, User::SocialNetworkProfile>> m_socialNetworkFriends;
    Friends* m_friendsService;
    Social* m_social;
    std::function<void()> m_onUpdated;
    std::vector<lang::Ptr<lang::event::Link>> m_links;
    int32_t m_pendingRequests = 0;
    Token m_token;
};

}

class FriendsCache::Impl : public friends::FriendsCacheImpl
{
public:
    using FriendsCacheImpl::FriendsCacheImpl;
};

}
