#pragma once
// The player's friends without waiting for the network: the account friends
// of the friends service and, per social network, the player's friends there,
// kept in memory and in an encrypted store of the account, read back when an
// update starts. Missing names and pictures of the account friends' network
// profiles are filled in from the network lists. Used on the thread that
// pumps the event queue; social answers are brought there first.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/identity/User.h"

namespace svc {

class Friends;

namespace friends {
class FriendsCacheImpl;
}

class FriendsCache
{
public:
    explicit FriendsCache(Friends* friendsService);
    // Nothing is saved: the store already holds the last state.
    virtual ~FriendsCache();
    FriendsCache(const FriendsCache&) = delete;
    FriendsCache& operator=(const FriendsCache&) = delete;

    // Loads the store, then refreshes every configured network; onUpdated runs
    // when the last network's answer of the pass has arrived.
    void update(const std::function<void()>& onUpdated);
    // In ascending account-id order.
    std::vector<User> getFriends() const;
    // Valid until the friends list changes; null when absent.
    User* getFriend(const std::string& accountId);
    // The first `count` in ascending user-id order; 0 means all.
    std::vector<User::SocialNetworkProfile> getSocialNetworkFriends(User::SocialNetwork network,
                                                                    size_t count = 0) const;
    Friends* getFriendsService() const;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}
