#pragma once
// Stand-in for the ads service until its own library lands: only what the bindings' service
// class needs of it (construction over the identity and the two enumerations its callbacks
// carry). It fetches and shows nothing.

#include <cstdint>

namespace svc {

class Identity;

class Ads
{
public:
    // A placement's state as the application sees it.
    enum State : int32_t
    {
        Hidden = 0,
        Shown = 1,
        Expanded = 2,
        Ready = 3,
        Unavailable = 4,
    };

    enum RewardResult : int32_t
    {
        NotCompleted = 0,
        Completed = 1,
        Verified = 2,
        VerificationFailed = 3,
    };

    // A null identity throws svc::Exception: the service needs one.
    explicit Ads(Identity* identity);
    ~Ads();
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    Identity* getIdentity() const { return m_identity; }

private:
    Identity* m_identity;
};

}
