#include "Client/identity/FriendsCacheImpl.h"

#include "Client/core/LocalStorage.h"
#include "Client/core/PostCallback.h"
#include "Client/identity/Friends.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/SocialNetworkConversions.h"
#include "Client/identity/UserProfile.h"
#include "Client/social/SocialDirector.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace friends {

FriendsCacheImpl::FriendsCacheImpl(Friends* friendsService)
    : m_friendsService(friendsService), m_social(getSocialDirector()),
      m_token(std::make_shared<std::atomic<FriendsCacheImpl*>>(this))
{
    m_links.push_back(
        lang::event::listen(socialNetworkConnected, [this](User::SocialNetwork network) { refresh(network); }));
}

FriendsCacheImpl::~FriendsCacheImpl()
{
    *m_token = nullptr;
    removeCallbackOwner(this);
    m_links.clear();
}

std::string FriendsCacheImpl::storeName() const
{
    return "vantor_friends_store_" + m_friendsService->getIdentity()->getUser().getPublicAccountId();
}

void FriendsCacheImpl::update(const std::function<void()>& onUpdated)
{
    m_onUpdated = onUpdated;
    load();
    refresh(User::SocialNetworkNone);
}

std::vector<User> FriendsCacheImpl::getFriends() const
{
    std::vector<User> users;
    for (const auto& entry : m_friends)
        users.push_back(entry.second);
    return users;
}

User* FriendsCacheImpl::getFriend(const std::string& accountId)
{
    const auto found = m_friends.find(accountId);
    return found == m_friends.end() ? nullptr : &found->second;
}

std::vector<User::SocialNetworkProfile> FriendsCacheImpl::getSocialNetworkFriends(User::SocialNetwork network,
                                                                                  size_t count) const
{
    std::vector<User::SocialNetworkProfile> profiles;
    const auto found = m_socialNetworkFriends.find(network);
    if (found == m_socialNetworkFriends.end())
        return profiles;
    for (const auto& entry : found->second)
    {
        if (count != 0 && profiles.size() == count)
            break;
        profiles.push_back(entry.second);
    }
    return profiles;
}

void FriendsCacheImpl::fromJson(const util::JSON& store)
{
    m_friends.clear();
    m_socialNetworkFriends.clear();
    if (store.hasArray("friends"))
    {
        for (const util::JSON& entry : store.getArray("friends"))
        {
            const User user = userFromJson(entry);
            m_friends[user.getAccountId()] = user;
        }
    }
    if (store.hasArray("socialNetworkFriends"))
    {
        for (const util::JSON& entry : store.getArray("socialNetworkFriends"))
        {
            const User::SocialNetworkProfile profile = socialNetworkProfileFromJson(entry);
            m_socialNetworkFriends[profile.socialNetwork][profile.userId] = profile;
        }
    }
}

util::JSON FriendsCacheImpl::toJson() const
{
    util::JSON friends = util::JSON::Array();
    for (const auto& entry : m_friends)
        friends.getArray().push_back(userToJson(entry.second));
    util::JSON profiles = util::JSON::Array();
    for (const auto& network : m_socialNetworkFriends)
        for (const auto& entry : network.second)
            profiles.getArray().push_back(socialNetworkProfileToJson(entry.second));
    util::JSON store;
    store["friends"] = friends;
    store["socialNetworkFriends"] = profiles;
    return store;
}

void FriendsCacheImpl::load()
{
    try
    {
        util::JSON store;
        store.parse(LocalStorage(storeName()).getContent());
        // Read into a copy, so that a store of the wrong form leaves the cache as it was.
        std::map<std::string, User> friends;
        std::map<User::SocialNetwork, std::map<std::string, User::SocialNetworkProfile>> networks;
        m_friends.swap(friends);
        m_socialNetworkFriends.swap(networks);
        try
        {
            fromJson(store);
        }
        catch (...)
        {
            m_friends.swap(friends);
            m_socialNetworkFriends.swap(networks);
            throw;
        }
    }
    catch (const std::exception&)
    {
    }
}

void FriendsCacheImpl::save()
{
    try
    {
        LocalStorage store(storeName());
        store.setContent(toJson().toString(false));
    }
    catch (const std::exception&)
    {
    }
}

void FriendsCacheImpl::refresh(User::SocialNetwork network)
{
    if (!m_friendsService->isReady())
        return;
    const Token token = m_token;
    m_friendsService->getFriends(
        [token, network](const std::vector<User>& users) {
            FriendsCacheImpl* self = *token;
            if (self == nullptr)
                return;
            self->m_friends.clear();
            for (const User& user : users)
                self->m_friends[user.getAccountId()] = user;
            self->save();
            self->updateSocialNetworkFriends(network);
        },
        nullptr);
}

void FriendsCacheImpl::updateSocialNetworkFriends(User::SocialNetwork network)
{
    std::vector<User::SocialNetwork> networks;
    if (network == User::SocialNetworkNone)
    {
        m_socialNetworkFriends.clear();
        networks = m_friendsService->getSocialNetworks();
    }
    else
    {
        m_socialNetworkFriends[network].clear();
        networks.push_back(network);
    }
    m_pendingRequests = static_cast<int32_t>(networks.size());
    const Token token = m_token;
    for (const User::SocialNetwork asked : networks)
    {
        Social::GetFriendsRequest request;
        request.friendsType = 1;
        m_social->getFriends(request, socialServiceForNetwork(asked), [token](const Social::GetFriendsResponse& answer) {
            FriendsCacheImpl* self = *token;
            if (self == nullptr)
                return;
            postCallback(self, [token, answer]() {
                if (*token != nullptr)
                    (*token).load()->onSocialFriends(answer);
            });
        });
    }
}

void FriendsCacheImpl::onSocialFriends(const Social::GetFriendsResponse& response)
{
    --m_pendingRequests;
    if (response.result == Social::Response::SUCCESS)
    {
        const User::SocialNetwork network = networkForSocialService(response.service);
        for (const Social::User& user : response.friends)
            addSocialNetworkFriend(network, user);
        mergeProfiles();
        save();
    }
    if (m_pendingRequests == 0 && m_onUpdated)
        m_onUpdated();
}

void FriendsCacheImpl::addSocialNetworkFriend(User::SocialNetwork network, const Social::User& user)
{
    User::SocialNetworkProfile profile;
    profile.socialNetwork = network;
    profile.userId = user.userId;
    profile.name = user.name.empty() ? user.userName : user.name;
    profile.avatarUrl =
        user.profileImageURL.empty() ? Friends::getAvatarUrl(network, user.userId) : user.profileImageURL;
    m_socialNetworkFriends[network][user.userId] = profile;
}

void FriendsCacheImpl::mergeProfiles()
{
    for (auto& entry : m_friends)
    {
        std::vector<User::SocialNetworkProfile> profiles = entry.second.getSocialNetworkProfiles();
        for (User::SocialNetworkProfile& profile : profiles)
        {
            const auto network = m_socialNetworkFriends.find(profile.socialNetwork);
            if (network == m_socialNetworkFriends.end())
                continue;
            const auto found = network->second.find(profile.userId);
            if (found == network->second.end())
                continue;
            if (profile.name.empty())
                profile.name = found->second.name;
            if (profile.avatarUrl.empty())
                profile.avatarUrl = found->second.avatarUrl;
        }
        entry.second.setSocialNetworkProfiles(profiles);
    }
}

}

FriendsCache::FriendsCache(Friends* friendsService) : m_impl(std::make_unique<Impl>(friendsService)) {}

FriendsCache::~FriendsCache() = default;

void FriendsCache::update(const std::function<void()>& onUpdated)
{
    m_impl->update(onUpdated);
}

std::vector<User> FriendsCache::getFriends() const
{
    return m_impl->getFriends();
}

User* FriendsCache::getFriend(const std::string& accountId)
{
    return m_impl->getFriend(accountId);
}

std::vector<User::SocialNetworkProfile> FriendsCache::getSocialNetworkFriends(User::SocialNetwork network,
                                                                              size_t count) const
{
    return m_impl->getSocialNetworkFriends(network, count);
}

Friends* FriendsCache::getFriendsService() const
{
    return m_impl->getFriendsService();
}

}
