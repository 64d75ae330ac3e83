#pragma once
// The app's view of the device's accounts: it asks for access to a type,
// which the device grants or refuses (DeviceAccounts), and lists the accounts
// of that type while access is granted. The access answer comes on the
// layer's worker thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/SocialAccounts/Account.h"

namespace socialaccounts
{
class AccountStore
{
public:
    using AccessHandler = std::function<void(bool granted, const std::optional<Error>& error)>;

    // The handler runs on the worker thread. Any thread.
    void RequestAccessToAccountsWithType(const std::string& accountType, AccessHandler handler);
    // The device's accounts of the type, in the device's order; none while
    // access is refused. Any thread.
    std::vector<Account> AccountsWithAccountType(const std::string& accountType) const;
};

// Whether a post can be composed now: the device has an account of the microblog type.
bool CanSendTweet();
}  // namespace socialaccounts
