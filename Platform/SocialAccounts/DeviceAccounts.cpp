#include "Platform/SocialAccounts/DeviceAccounts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "Platform/UIKit/ApplicationFolders.h"

namespace socialaccounts
{
const char* const kAccountTypeTwitter = "twitter";

namespace
{
using Json = nlohmann::json;

const size_t kMaxFileSize = 1u << 20;

struct State
{
    std::string file;
    std::optional<std::vector<Account>> scripted;
    bool granted = true;
    std::optional<Error> error;
};

std::mutex& StateMutex()
{
    static std::mutex mutex;
    return mutex;
}

State& TheState()
{
    static auto* state = new State();
    return *state;
}

bool ReadPrivateFile(const std::string& path, std::string& text, std::string& error)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
    {
        error = "no accounts file at " + path;
        return false;
    }
    struct stat status;
    bool usable = ::fstat(descriptor, &status) == 0;
    if (usable && (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0))
    {
        error = "the accounts file " + path + " must be the user's own with mode 0600";
        usable = false;
    }
    if (usable && static_cast<size_t>(status.st_size) > kMaxFileSize)
    {
        error = "the accounts file " + path + " is larger than 1 MiB";
        usable = false;
    }
    if (usable)
    {
        char buffer[4096];
        ssize_t count = 0;
        while ((count = ::read(descriptor, buffer, sizeof(buffer))) > 0 && text.size() <= kMaxFileSize)
            text.append(buffer, static_cast<size_t>(count));
        if (count < 0 || text.size() > kMaxFileSize)
        {
            error = "the accounts file " + path + " could not be read";
            usable = false;
        }
    }
    ::close(descriptor);
    return usable;
}

std::string Member(const Json& entry, const char* key)
{
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : "";
}
}  // namespace

std::string FormatAccountsFile(const std::vector<Account>& accounts)
{
    Json list = Json::array();
    for (const Account& account : accounts)
        list.push_back({{"type", account.accountType},
                        {"identifier", account.identifier},
                        {"description", account.accountDescription},
                        {"username", account.username},
                        {"consumerKey", account.credential.consumerKey},
                        {"consumerSecret", account.credential.consumerSecret},
                        {"token", account.credential.token},
                        {"tokenSecret", account.credential.tokenSecret}});
    return Json{{"accounts", list}}.dump(2);
}

bool ParseAccountsFile(const std::string& text, std::vector<Account>& accounts, std::string& error)
{
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("accounts") || !root["accounts"].is_array())
    {
        error = "the accounts file holds no list of accounts";
        return false;
    }
    accounts.clear();
    for (const Json& entry : root["accounts"])
    {
        if (!entry.is_object())
            continue;
        Account account;
        account.accountType = Member(entry, "type");
        account.identifier = Member(entry, "identifier");
        account.accountDescription = Member(entry, "description");
        account.username = Member(entry, "username");
        account.credential.consumerKey = Member(entry, "consumerKey");
        account.credential.consumerSecret = Member(entry, "consumerSecret");
        account.credential.token = Member(entry, "token");
        account.credential.tokenSecret = Member(entry, "tokenSecret");
        if (account.accountType.empty() || account.accountDescription.empty())
            continue;
        if (account.identifier.empty())
            account.identifier = account.accountType + ":" + account.accountDescription;
        accounts.push_back(account);
    }
    return true;
}

void DeviceAccounts::SetAccountsFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(StateMutex());
    TheState().file = path;
}

std::string DeviceAccounts::GetAccountsFile()
{
    std::lock_guard<std::mutex> lock(StateMutex());
    if (!TheState().file.empty())
        return TheState().file;
    return uikit::GetUserDirectory(uikit::kLibraryDirectory) + "/Accounts/accounts.json";
}

std::vector<Account> DeviceAccounts::Read(std::string* error)
{
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        if (TheState().scripted)
            return *TheState().scripted;
    }
    std::string text;
    std::string reason;
    std::vector<Account> accounts;
    if (!ReadPrivateFile(GetAccountsFile(), text, reason) || !ParseAccountsFile(text, accounts, reason))
    {
        if (error != nullptr)
            *error = reason;
        return {};
    }
    return accounts;
}

std::vector<Account> DeviceAccounts::OfType(const std::string& accountType)
{
    std::vector<Account> ofType;
    for (const Account& account : Read())
        if (account.accountType == accountType)
            ofType.push_back(account);
    return ofType;
}

void DeviceAccounts::SetScriptedAccounts(std::optional<std::vector<Account>> accounts)
{
    std::lock_guard<std::mutex> lock(StateMutex());
    TheState().scripted = std::move(accounts);
}

void DeviceAccounts::SetAccessGranted(bool granted)
{
    std::lock_guard<std::mutex> lock(StateMutex());
    TheState().granted = granted;
}

bool DeviceAccounts::IsAccessGranted()
{
    std::lock_guard<std::mutex> lock(StateMutex());
    return TheState().granted;
}

void DeviceAccounts::SetAccessError(std::optional<Error> error)
{
    std::lock_guard<std::mutex> lock(StateMutex());
    TheState().error = std::move(error);
}

std::optional<Error> DeviceAccounts::GetAccessError()
{
    std::lock_guard<std::mutex> lock(StateMutex());
    return TheState().error;
}

void DeviceAccounts::Reset()
{
    std::lock_guard<std::mutex> lock(StateMutex());
    TheState() = State();
}
}  // namespace socialaccounts
