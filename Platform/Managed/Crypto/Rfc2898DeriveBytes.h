#pragma once
// PBKDF2 with HMAC-SHA1 (RFC 2898). Successive GetBytes calls continue one output stream, so
// GetBytes(32) then GetBytes(16) gives the same 48 bytes as GetBytes(48). It holds nothing
// outside the collected heap, so Dispose has nothing to release.
#include "Platform/Managed/IDisposable.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/Text/Encoding.h"

namespace managed {

class Rfc2898DeriveBytes final : public Object, public IDisposable {
    MANAGED_CLASS(Rfc2898DeriveBytes, Object)
public:
    Rfc2898DeriveBytes() = default;
    // The password as UTF-8 bytes. ArgumentNullException for a null password or salt,
    // ArgumentException for a salt under 8 bytes, ArgumentOutOfRangeException for iterations < 1.
    Rfc2898DeriveBytes(const Ref<String>& password, const Ref<ByteArray>& salt, int32_t iterations = 1000);
    Rfc2898DeriveBytes(const Ref<ByteArray>& password, const Ref<ByteArray>& salt, int32_t iterations = 1000);

    Ref<ByteArray> GetBytes(int32_t count);  // ArgumentOutOfRangeException for count < 1
    void Reset() { m_Position = 0; }
    int32_t get_IterationCount() const { return m_Iterations; }
    void Dispose() override {}

    Ref<ByteArray> m_Password;
    Ref<ByteArray> m_Salt;
    int32_t m_Iterations = 1000;
    int32_t m_Position = 0;
};

}  // namespace managed
