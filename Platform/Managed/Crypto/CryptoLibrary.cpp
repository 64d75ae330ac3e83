#include "Platform/Managed/Crypto/CryptoLibrary.h"

#include "Platform/Managed/Crypto/Aes.h"
#include "Platform/Managed/Crypto/HashAlgorithm.h"
#include "Platform/Managed/Crypto/Rfc2898DeriveBytes.h"

namespace managed {

void RegisterCryptoLibrary() {
    MD5::StaticClass();
    SHA1::StaticClass();
    SHA256::StaticClass();
    HMACSHA1::StaticClass();
    HMACSHA256::StaticClass();
    Rfc2898DeriveBytes::StaticClass();
    Aes::StaticClass();
    CryptoTransform::StaticClass();
}

}  // namespace managed
