#pragma once
// The accounts the device keeps, as its settings would: read from a JSON file
// of the user's own, or set by a test, which then wins. The file must be a
// regular file owned by the user, readable and writable by the user alone
// (mode 0600), of at most 1 MiB:
//
//   {"accounts": [{"type": "twitter", "description": "@ann", "username": "ann",
//                  "consumerKey": "...", "consumerSecret": "...",
//                  "token": "...", "tokenSecret": "..."}]}
//
// Entries without a type or a description are left out. Whether apps may use
// the accounts, and an error of the store, are set by tests. Any thread.

#include <optional>
#include <string>
#include <vector>

#include "Platform/SocialAccounts/Account.h"

namespace socialaccounts
{
class DeviceAccounts
{
public:
    // Library/Accounts/accounts.json of the application's home by default;
    // empty restores it.
    static void SetAccountsFile(const std::string& path);
    static std::string GetAccountsFile();
    // Every account, in the file's order; empty, with the reason, when the
    // file is missing or refused.
    static std::vector<Account> Read(std::string* error = nullptr);
    static std::vector<Account> OfType(const std::string& accountType);

    // Replace the file's accounts; nullopt reads the file again.
    static void SetScriptedAccounts(std::optional<std::vector<Account>> accounts);
    static void SetAccessGranted(bool granted);
    static bool IsAccessGranted();
    static void SetAccessError(std::optional<Error> error);
    static std::optional<Error> GetAccessError();
    // The file's accounts, access granted, no error.
    static void Reset();
};

// The text form of the file.
std::string FormatAccountsFile(const std::vector<Account>& accounts);
// False, with the reason, for text that is not an accounts file.
bool ParseAccountsFile(const std::string& text, std::vector<Account>& accounts, std::string& error);
}  // namespace socialaccounts
