#pragma once
// InstallationKey: a random key made once per installation and kept by the keychain, so a file
// keyed with it cannot be re-signed by someone who only has the game's data. Null when the keychain
// can neither give nor keep one.
#include <string>

#include "Platform/Managed/Text/Encoding.h"

namespace Game
{
class InstallationKey
{
public:
    static constexpr int32_t kKeySize = 32;

    // The key kept under that keychain account, made and kept when there is none yet.
    static managed::Ref<managed::ByteArray> Get(const std::string& account);
};
}  // namespace Game
