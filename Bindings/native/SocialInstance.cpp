#include "Bindings/native/SocialInstance.h"

#include "Bindings/generated/native/Social.h"
#include "Client/social/SocialDirector.h"

namespace svc::bind {

namespace {

svc::Social* madeOnce() {
    // Never destroyed: the client's modules may reach it until the process ends.
    static svc::Social* const s_Director = [] {
        auto* director = new Director_Social();
        svc::setDefaultSocialDirector(director);
        return director;
    }();
    return s_Director;
}

}  // namespace

svc::Social* socialDirector() {
    madeOnce();
    return svc::getSocialDirector();
}

}  // namespace svc::bind
