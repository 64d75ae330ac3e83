#include "Client/identity/FriendsImpl.h"

#include <utility>

#include "Client/core/Body.h"
#include "Client/core/Cloud.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/PostCallback.h"
#include "Client/identity/DetachedWorker.h"
#include "Client/identity/FriendsBase.h"
#include "Client/identity/IdentityImpl.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/IdentityRequest.h"
#include "Client/identity/JsonFriendListParser.h"
#include "Client/identity/SocialNetworkConversions.h"
#include "Client/identity/SocialNetworkUser.h"
#include "Client/identity/UserProfileRequest.h"
#include "Quillon/source/lang/Event.h"

namespace svc {

namespace friends {

namespace {

std::atomic<size_t> g_workers{0};

User::SocialNetworkProfile profileOf(const Social::GetUserProfileResponse& response)
{
    User::SocialNetworkProfile profile;
    profile.socialNetwork = networkForSocialService(response.service);
    profile.userId = response.user.userId;
    profile.avatarUrl = response.user.profileImageURL;
    profile.name = response.user.name;
    return profile;
}

User::SocialNetworkProfile defaultProfile(User::SocialNetwork network)
{
    User::SocialNetworkProfile profile;
    profile.socialNetwork = network;
    return profile;
}

}

FriendsImpl::FriendsImpl(IdentityLevel2* identity, Social* social, const std::vector<User::SocialNetwork>& networks)
    : m_identity(identity), m_social(social), m_socialNetworks(networks),
      m_pendingChecks(static_cast<int32_t>(networks.size())), m_token(std::make_shared<std::atomic<FriendsImpl*>>(this))
{
    if (identity == nullptr)
        throw Exception("VantorFriendsImpl::VantorFriendsImpl: Invalid 'identity' argument.");
    if (social == nullptr)
        throw Exception("VantorFriendsImpl::VantorFriendsImpl: Invalid 'socialManager' argument.");
    m_links.push_back(lang::event::listen(identity::loggedIn, [this]() { updateSocialNetworks(); }));
    m_links.push_back(lang::event::listen(Cloud::resumeEvent, [this]() {
        if (m_identity->isLoggedIn())
            updateSocialNetworks();
    }));
    std::vector<Social::Service> services;
    for (const User::SocialNetwork network : m_socialNetworks)
        services.push_back(socialServiceForNetwork(network));
    m_social->configure(services);
    if (m_identity->isLoggedIn())
        updateSocialNetworks();
}

FriendsImpl::~FriendsImpl()
{
    *m_token = nullptr;
    removeCallbackOwner(this);
    m_links.clear();
}

size_t FriendsImpl::runningWorkers()
{
    return g_workers.load();
}

IdentityLevel2* FriendsImpl::getIdentity() const
{
    return m_identity.get();
}

bool FriendsImpl::isReady() const
{
    return m_pendingChecks == 0;
}

void FriendsImpl::onMainThread(const Token& token, const std::function<void(FriendsImpl&)>& call)
{
    FriendsImpl* owner = *token;
    if (owner == nullptr)
        return;
    postCallback(owner, [token, call]() {
        if (*token != nullptr)
            call(*token->load());
    });
}

void FriendsImpl::startWorker(const std::function<void()>& work)
{
    ++g_workers;
    try
    {
        // Let go of what the work holds before the worker counts as ended.
        auto held = std::make_shared<std::function<void()>>(work);
        startDetachedWorker([held]() {
            (*held)();
            *held = nullptr;
            --g_workers;
        });
    }
    catch (...)
    {
        --g_workers;
        throw;
    }
}

void FriendsImpl::finishCheck()
{
    if (m_pendingChecks > 0)
        --m_pendingChecks;
}

void FriendsImpl::updateSocialNetworks()
{
    for (const User::SocialNetwork network : m_socialNetworks)
    {
        isConnected(
            network,
            [this](User::SocialNetwork connected, const Friends::Profile&, const Friends::Profile&) {
                connect(
                    connected, [this](User::SocialNetwork, const Friends::Profile&) { finishCheck(); },
                    [this](User::SocialNetwork, Friends::ConnectError) { finishCheck(); });
            },
            [this](User::SocialNetwork, const Friends::Profile&, const Friends::Profile&, Friends::IsConnectedError) {
                finishCheck();
            });
    }
}

void FriendsImpl::isConnected(User::SocialNetwork network, const Friends::IsConnectedResult& onResult,
                              const Friends::IsConnectedFailure& onError)
{
    User::SocialNetworkProfile account = defaultProfile(network);
    const User::SocialNetworkProfile social = defaultProfile(network);
    if (network == User::SocialNetworkNone)
    {
        if (onError)
            onError(network, account, social, Friends::IsConnectedError::InvalidSocialNetwork);
        return;
    }
    bool linked = false;
    for (const User::SocialNetworkProfile& profile : m_identity->getUser().getSocialNetworkProfiles())
    {
        if (profile.socialNetwork != network)
            continue;
        linked = !profile.userId.empty();
        if (linked)
            account = profile;
        break;
    }
    if (!linked)
    {
        if (onError)
            onError(network, account, social, Friends::IsConnectedError::NotConnectedToAccount);
        return;
    }
    const Social::Service service = socialServiceForNetwork(network);
    if (!m_social->isLoggedIn(service))
    {
        if (onError)
            onError(network, account, social, Friends::IsConnectedError::NotLoggedIn);
        return;
    }
    const Token token = m_token;
    m_social->getUserProfile(service, [token, network, account, onResult,
                                       onError](const Social::GetUserProfileResponse& response) {
        onMainThread(token, [network, account, onResult, onError, response](FriendsImpl&) {
            const User::SocialNetworkProfile social = profileOf(response);
            if (social.userId != account.userId)
            {
                if (onError)
                    onError(network, account, social, Friends::IsConnectedError::DifferentUser);
            }
            else if (onResult)
            {
                onResult(network, account, social);
            }
        });
    });
}

void FriendsImpl::connect(User::SocialNetwork network, const Friends::Connected& onConnected,
                          const Friends::ConnectFailure& onError)
{
    if (network == User::SocialNetworkNone)
    {
        if (onError)
            onError(network, Friends::ConnectError::InvalidSocialNetwork);
        return;
    }
    SocialNetworkInfo& entry = m_table[network];
    if (entry.state == 1)
    {
        if (onError)
            onError(network, Friends::ConnectError::ConnectInProgress);
        return;
    }
    entry.state = 1;
    entry.onConnected = onConnected;
    entry.onConnectError = onError;
    const Social::Service service = socialServiceForNetwork(network);
    if (m_social->isLoggedIn(service))
    {
        requestUserProfile(network);
        return;
    }
    const Token token = m_token;
    m_social->login(service, [token, network](bool success, const std::string&) {
        onMainThread(token, [network, success](FriendsImpl& impl) {
            if (success)
                impl.requestUserProfile(network);
            else
                impl.onConnectResult(false, network);
        });
    });
}

void FriendsImpl::requestUserProfile(User::SocialNetwork network)
{
    const Token token = m_token;
    m_social->getUserProfile(socialServiceForNetwork(network), [token](const Social::GetUserProfileResponse& response) {
        onMainThread(token, [response](FriendsImpl& impl) { impl.onUserProfile(response); });
    });
}

void FriendsImpl::onUserProfile(const Social::GetUserProfileResponse& response)
{
    const User::SocialNetwork network = networkForSocialService(response.service);
    if (response.result != Social::Response::SUCCESS)
        return onConnectResult(false, network);
    SocialNetworkInfo& entry = m_table[network];
    entry.user = std::make_shared<SocialNetworkConnectUser>(network, response);
    entry.profile = profileOf(response);
    Social::GetFriendsRequest request;
    request.friendsType = 0;
    const Token token = m_token;
    m_social->getFriends(request, response.service, [token](const Social::GetFriendsResponse& friends) {
        onMainThread(token, [friends](FriendsImpl& impl) { impl.onFriendsReceived(friends); });
    });
}

void FriendsImpl::onFriendsReceived(const Social::GetFriendsResponse& response)
{
    const User::SocialNetwork network = networkForSocialService(response.service);
    if (response.result != Social::Response::SUCCESS)
        return onConnectResult(false, network);
    std::vector<std::string> ids;
    for (const Social::User& user : response.friends)
        ids.push_back(user.userId);
    const auto found = m_table.find(network);
    const std::shared_ptr<const SocialNetworkUser> user = found == m_table.end() ? nullptr : found->second.user;
    const lang::Ptr<IdentityLevel2> identity = m_identity;
    const Token token = m_token;
    startWorker([token, identity, user, ids, network]() {
        bool success = true;
        if (user != nullptr)
        {
            try
            {
                FriendsBase(identity.get()).connect(user.get(), ids);
                identity->reloadUserProfile();
            }
            catch (const Exception&)
            {
                success = false;
            }
        }
        onMainThread(token, [success, network](FriendsImpl& impl) { impl.onConnectResult(success, network); });
    });
}

void FriendsImpl::onConnectResult(bool success, User::SocialNetwork network)
{
    SocialNetworkInfo& entry = m_table[network];
    // A finished connect keeps neither callback: what they hold goes with the request.
    const Friends::Connected onConnected = std::move(entry.onConnected);
    const Friends::ConnectFailure onError = std::move(entry.onConnectError);
    entry.onConnected = nullptr;
    entry.onConnectError = nullptr;
    if (success)
    {
        const User::SocialNetworkProfile profile = entry.profile;
        entry.state = 2;
        if (onConnected)
            onConnected(network, profile);
        lang::event::post(socialNetworkConnected, network);
        return;
    }
    entry.state = 0;
    if (onError)
        onError(network, Friends::ConnectError::ConnectFailed);
}

void FriendsImpl::disconnect(User::SocialNetwork network, const Friends::Disconnected& onDisconnected,
                             const Friends::Disconnected& onError)
{
    m_social->logout(socialServiceForNetwork(network));
    const lang::Ptr<IdentityLevel2> identity = m_identity;
    const Token token = m_token;
    startWorker([token, identity, network, onDisconnected, onError]() {
        bool success = false;
        try
        {
            IdentityRequest request("external/disconnect");
            request.setBody(FormDataBody({{"provider", providerNameForNetwork(network)}}));
            const net::HttpResponse response =
                HttpClientScope().sendRequest(*identity, request, IdentityBase::OwnTokenOnly, false);
            if (response.statusCode == 200)
            {
                identity->reloadUserProfile();
                success = true;
            }
        }
        catch (const Exception&)
        {
        }
        const Friends::Disconnected report = success ? onDisconnected : onError;
        if (report)
            onMainThread(token, [report, network](FriendsImpl&) { report(network); });
    });
}

void FriendsImpl::getFriends(const Friends::FriendsResult& onSuccess, const Friends::FriendsFailure& onError)
{
    const lang::Ptr<IdentityLevel2> identity = m_identity;
    const Token token = m_token;
    startWorker([token, identity, onSuccess, onError]() {
        try
        {
            const IdentityRequest request("friends");
            const net::HttpResponse response =
                HttpClientScope().sendRequestWithRetry(*identity, request, IdentityBase::OwnTokenOnly);
            if (response.statusCode != 200)
            {
                if (onError)
                    onMainThread(token, [onError](FriendsImpl&) { onError(Friends::GetFriendsError::RequestFailed); });
                return;
            }
            std::vector<User> users = JsonFriendListParser::parseUsers(response.body, response.statusCode);
            if (!users.empty())
            {
                std::vector<std::string> ids;
                for (const User& user : users)
                    ids.push_back(user.getAccountId());
                const std::vector<User> profiles = UserProfileRequest(identity.get()).search(ids);
                for (User& user : users)
                {
                    for (const User& profile : profiles)
                    {
                        if (profile.getAccountId() != user.getAccountId())
                            continue;
                        user.setNickName(profile.getNickName());
                        user.setAvatarAssets(profile.getAvatarAssets());
                        break;
                    }
                }
            }
            if (onSuccess)
                onMainThread(token, [onSuccess, users](FriendsImpl&) { onSuccess(users); });
        }
        catch (const Exception&)
        {
            if (onError)
                onMainThread(token, [onError](FriendsImpl&) { onError(Friends::GetFriendsError::ServiceError); });
        }
    });
}

}

}
