#pragma once
// The common base of every identity: it keeps the tokens behind a recursive
// mutex, hands out the access token, the refresh token and the segments text,
// and renews the tokens through renewTokens, which each identity implements
// with its own server exchange. While one thread renews, other threads asking
// for the access token wait and then use the new one.

#include <cstdint>
#include <string>

#include "Quillon/source/lang/Object.h"

namespace lang {
class Mutex;
}

namespace svc {

class Tokens;

class IdentityBase : public lang::Object
{
public:
    enum AccessTokenRetrievalMode : int32_t
    {
        OwnTokenOnly = 0,
        // An account identity that needs a login answers with the device's token.
        DeviceTokenFallback = 1,
    };

    IdentityBase();
    ~IdentityBase() override;
    IdentityBase(const IdentityBase&) = delete;
    IdentityBase& operator=(const IdentityBase&) = delete;

    // Fetches fresh tokens and stores them with updateTokens, holding the
    // token mutex for the whole exchange; may throw svc::Exception.
    virtual void renewTokens() = 0;
    // Forgets all tokens.
    virtual void logout();
    virtual bool isLoggedIn();
    // isLoggedIn for a caller that must not wait for a renewal under way on another thread:
    // false, without waiting, while another thread holds the token mutex; else true, with the
    // answer in loggedIn.
    bool tryIsLoggedIn(bool& loggedIn);
    // Renews first when the tokens count as expired. The base treats both modes alike.
    virtual std::string obtainAccessToken(AccessTokenRetrievalMode mode);
    virtual std::string obtainRefreshToken();
    virtual std::string getSegment();
    virtual std::string getAccessToken();
    virtual std::string getRefreshToken();
    // The next obtainAccessToken renews; the refresh token stays.
    virtual void resetAccessToken();
    virtual std::string getServerUrl() = 0;
    virtual std::string getDistributionChannel() = 0;
    virtual std::string getClientId() = 0;
    // Replaces the tokens; an update without segments keeps the old ones.
    virtual void updateTokens(const Tokens& tokens);
    virtual void invalidateRefreshToken();

protected:
    // The recursive mutex that guards the tokens.
    lang::Mutex& getTokenMutex();

private:
    class Impl;
    Impl* m_impl;
};

}
