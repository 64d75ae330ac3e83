#pragma once
// The keychain: generic-password items, each a value text kept under a service
// and an account, in one file readable and writable by the user alone
// ("<home>/Library/Keychain/items.json"). Every change is a locked
// read-modify-write through a temporary file that is renamed into place; a
// change that cannot take the lock within the store wait (files::FileLock)
// fails with kIOFailure and changes nothing, and each change first clears the
// temporary files killed writes left. A file that cannot be read holds no
// items; it is set aside as "<file>.bad." and a unique ending (files::SetAside)
// before a change replaces it. Answers are status codes, as the platform's
// keychain gives them. Any thread.

#include <cstdint>
#include <string>

namespace keychain
{
enum Status : int32_t
{
    kSuccess = 0,
    kItemNotFound = -25300,
    kDuplicateItem = -25299,
    // The file could not be written or locked (or a damaged one could not be set aside).
    kIOFailure = -36,
};

// The accessibility an item has when none is given.
extern const char* const kAccessibleWhenUnlocked;

// kSuccess with the value, or kItemNotFound.
int32_t CopyItem(const std::string& service, const std::string& account, std::string& value);
// kDuplicateItem when the item exists.
int32_t AddItem(const std::string& service, const std::string& account, const std::string& value,
                const std::string& accessible);
// kItemNotFound when the item does not exist.
int32_t UpdateItem(const std::string& service, const std::string& account, const std::string& value,
                   const std::string& accessible);
int32_t DeleteItem(const std::string& service, const std::string& account);

// The file of the items, below the application's home folder.
std::string GetStorePath();
}  // namespace keychain
