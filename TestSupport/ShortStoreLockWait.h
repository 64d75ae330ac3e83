#pragma once
// For a test that holds a store's lock itself: the store's wait for it is cut short while the
// object lives.

#include "Platform/Files/FileLock.h"

namespace testsupport
{
class ShortStoreLockWait
{
public:
    explicit ShortStoreLockWait(int milliseconds = 50) { files::FileLock::SetStoreWait(milliseconds); }
    ~ShortStoreLockWait() { files::FileLock::SetStoreWait(files::FileLock::kStoreWait); }
    ShortStoreLockWait(const ShortStoreLockWait&) = delete;
    ShortStoreLockWait& operator=(const ShortStoreLockWait&) = delete;
};
}  // namespace testsupport
