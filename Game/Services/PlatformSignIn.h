#pragma once
// PlatformSignIn: the event the platform's game services raise after a sign-in, with its state
// (2: the sign-in did not complete).
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Managed.h"

namespace Game
{
class PlatformSignIn final : public managed::Object
{
    MANAGED_CLASS(PlatformSignIn, managed::Object)
public:
    using Handler = managed::Delegate<void(int32_t)>;
    static constexpr int32_t kNotSignedIn = 2;

    static managed::Ref<Handler> signedIn;

    static void AddListener(managed::Ref<Handler> handler) { signedIn = Handler::Combine(signedIn, handler); }
    static void RemoveListener(managed::Ref<Handler> handler) { signedIn = Handler::Remove(signedIn, handler); }
    static void Raise(int32_t state);
};
}  // namespace Game
