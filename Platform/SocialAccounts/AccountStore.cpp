#include "Platform/SocialAccounts/AccountStore.h"

#include "Platform/SocialAccounts/DeviceAccounts.h"
#include "Platform/SocialAccounts/Worker.h"

namespace socialaccounts
{
void AccountStore::RequestAccessToAccountsWithType(const std::string&, AccessHandler handler)
{
    Worker::Post([handler]() {
        const bool granted = DeviceAccounts::IsAccessGranted();
        const std::optional<Error> error = DeviceAccounts::GetAccessError();
        if (handler)
            handler(granted, error);
    });
}

std::vector<Account> AccountStore::AccountsWithAccountType(const std::string& accountType) const
{
    if (!DeviceAccounts::IsAccessGranted())
        return {};
    return DeviceAccounts::OfType(accountType);
}

bool CanSendTweet() { return !DeviceAccounts::OfType(kAccountTypeTwitter).empty(); }
}  // namespace socialaccounts
