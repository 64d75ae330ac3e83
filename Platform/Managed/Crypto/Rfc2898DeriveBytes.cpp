/*
 * Derives key bytes from a password and salt, and keeps a position so that each GetBytes call
 * carries on where the last one ended. The constructors check and store the inputs; GetBytes
 * derives everything from the start of the stream again and returns only the new tail. Later calls
 * therefore cost more than earlier ones of the same size.
 */
#include "Platform/Managed/Crypto/Rfc2898DeriveBytes.h"

#include <openssl/evp.h>

#include <string>

#include "Platform/Managed/StandardExceptions.h"

MANAGED_REGISTER(managed::Rfc2898DeriveBytes, ::managed::kCorlibImageName, "System.Security.Cryptography", "Rfc2898DeriveBytes")
{
    builder.Implements<managed::IDisposable>();
    MANAGED_FIELD(m_Password).Private();
    MANAGED_FIELD(m_Salt).Private();
    MANAGED_FIELD(m_Iterations).Private();
    MANAGED_FIELD(m_Position).Private();
    MANAGED_METHOD(GetBytes);
    MANAGED_METHOD(Reset);
    MANAGED_METHOD(get_IterationCount);
    MANAGED_METHOD(Dispose);
}

namespace managed {

// A null password is passed on as a null array instead of being encoded, so the byte-array
// constructor reports it with its own ArgumentNullException.
Rfc2898DeriveBytes::Rfc2898DeriveBytes(const Ref<String>& password, const Ref<ByteArray>& salt, int32_t iterations)
    : Rfc2898DeriveBytes(password.IsNull() ? Ref<ByteArray>() : Encoding::get_UTF8()->GetBytes(password), salt, iterations) {}

Rfc2898DeriveBytes::Rfc2898DeriveBytes(const Ref<ByteArray>& password, const Ref<ByteArray>& salt, int32_t iterations) {
    if (password.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: password");
    if (salt.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: salt");
    if (salt->GetLength() < 8) Throw<ArgumentException>("Salt is not at least eight bytes.");
    if (iterations < 1) Throw<ArgumentOutOfRangeException>("Positive number required.\nParameter name: iterations");
    m_Password = password;
    m_Salt = salt;
    m_Iterations = iterations;
}

Ref<ByteArray> Rfc2898DeriveBytes::GetBytes(int32_t count) {
    if (count < 1) Throw<ArgumentOutOfRangeException>("Positive number required.\nParameter name: cb");
    // The default constructor sets neither password nor salt, so such an object is stopped here
    // before BytesOf reads them.
    if (m_Password.IsNull()) Throw<CryptographicException>("No password was given.");
    // Keeps m_Position + count, computed next as int32_t, from overflowing.
    if (count > INT32_MAX - m_Position) Throw<ArgumentOutOfRangeException>("Too many bytes requested.\nParameter name: cb");
    // PBKDF2's output blocks do not depend on the requested length, so the stream's next bytes
    // are the tail of a longer derivation.
    std::string derived(static_cast<std::size_t>(m_Position + count), '\0');
    std::string_view password = BytesOf(m_Password), salt = BytesOf(m_Salt);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                               static_cast<int>(salt.size()), m_Iterations, static_cast<int>(derived.size()),
                               reinterpret_cast<unsigned char*>(derived.data())) != 1)
        Throw<CryptographicException>("The key could not be derived.");
    // After GetBytes(32), a request for 16 derives 48 bytes and returns those from offset 32 on.
    Ref<ByteArray> bytes = NewByteArray(std::string_view(derived).substr(static_cast<std::size_t>(m_Position)));
    // The position moves only after success, so a call that throws leaves the stream where it was.
    m_Position += count;
    return bytes;
}

}  // namespace managed
