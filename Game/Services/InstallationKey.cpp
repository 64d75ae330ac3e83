/*
 * Reads a random key from the keychain, or makes and stores one, keeping it as lowercase hex text.
 * Get hands out a new key only after the keychain has taken it, so no caller works with a key that
 * was never stored.
 */
#include "Game/Services/InstallationKey.h"

#include <openssl/rand.h>

#include <string>

#include "Platform/Keychain/Keychain.h"

namespace Game
{
namespace
{
const char* const kInstallationKeyService = "game.installation";

// The high half of a byte comes first: 0xAF becomes "af", and 32 bytes become 64 characters.
std::string HexOfBytes(const unsigned char* bytes, int count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Upper-case digits give -1 as well, since HexOfBytes writes lower case only.
int HexDigitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

// The key of a kept text; null when it is not a whole key.
managed::Ref<managed::ByteArray> KeyOfHex(const std::string& text)
{
    // Checking the exact length first also keeps text[i + 1] in range below.
    if (text.size() != static_cast<size_t>(InstallationKey::kKeySize) * 2)
        return nullptr;
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2)
    {
        int high = HexDigitValue(text[i]);
        int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return nullptr;
        // "af" gives 10 * 16 + 15 = 175, the byte it was made from.
        bytes += static_cast<char>(high * 16 + low);
    }
    return managed::NewByteArray(bytes);
}
}  // namespace

managed::Ref<managed::ByteArray> InstallationKey::Get(const std::string& account)
{
    std::string kept;
    if (keychain::CopyItem(kInstallationKeyService, account, kept) == keychain::kSuccess)
    {
        if (managed::Ref<managed::ByteArray> key = KeyOfHex(kept))
            return key;
    }
    unsigned char fresh[kKeySize];
    if (RAND_bytes(fresh, kKeySize) != 1)
        return nullptr;
    std::string text = HexOfBytes(fresh, kKeySize);
    int32_t status = keychain::AddItem(kInstallationKeyService, account, text, keychain::kAccessibleWhenUnlocked);
    // A stored text that KeyOfHex refused still occupies the account, so adding reports a
    // duplicate and the new key replaces it.
    if (status == keychain::kDuplicateItem)
        status = keychain::UpdateItem(kInstallationKeyService, account, text, keychain::kAccessibleWhenUnlocked);
    if (status != keychain::kSuccess)
        return nullptr;
    return KeyOfHex(text);
}
}  // namespace Game
