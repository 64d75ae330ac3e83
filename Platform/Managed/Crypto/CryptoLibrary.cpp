/*
 * Builds the list of hashing and cipher classes once, in a function-local static that the language
 * initializes a single time even when threads race to the first call.
 */
#include "Platform/Managed/Crypto/CryptoLibrary.h"

#include "Platform/Managed/Crypto/Aes.h"
#include "Platform/Managed/Crypto/HashAlgorithm.h"
#include "Platform/Managed/Crypto/Rfc2898DeriveBytes.h"
#include "Platform/Managed/Text/TextLibrary.h"

namespace managed {

const std::vector<Class*>& RegisterCryptoLibrary() {
    static const std::vector<Class*> s_Classes = [] {
        // Text registration comes before the first StaticClass call below; Rfc2898DeriveBytes, for
        // one, uses Encoding for string passwords.
        RegisterTextLibrary();
        return std::vector<Class*>{
            HashAlgorithm::StaticClass(), MD5::StaticClass(),        SHA1::StaticClass(),
            SHA256::StaticClass(),        HMAC::StaticClass(),       HMACSHA1::StaticClass(),
            HMACSHA256::StaticClass(),    Rfc2898DeriveBytes::StaticClass(), ClassOf<CipherMode>(),
            ClassOf<PaddingMode>(),       ICryptoTransform::StaticClass(), Aes::StaticClass(), AesTransform::StaticClass(),
        };
    }();
    return s_Classes;
}

}  // namespace managed
