#pragma once
// System.Security.Cryptography's hashes over libcrypto: MD5, SHA1, SHA256, and HMAC with SHA-1
// or SHA-256. One object may hash many inputs; it keeps no state between calls, so Dispose has
// nothing to release.
#include "Platform/Managed/IDisposable.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Encoding.h"

namespace managed {

class HashAlgorithm : public Object, public IDisposable {
    MANAGED_CLASS(HashAlgorithm, Object)
public:
    // ArgumentNullException; ArgumentException for a range outside the array.
    Ref<ByteArray> ComputeHash(const Ref<ByteArray>& buffer);
    Ref<ByteArray> ComputeHash(const Ref<ByteArray>& buffer, int32_t offset, int32_t count);
    int32_t get_HashSize() const { return m_HashSizeBits; }
    void Clear() {}
    void Dispose() override {}

    // The digest of `data`; CryptographicException when the library refuses.
    virtual std::string Digest(std::string_view data) = 0;

    int32_t m_HashSizeBits = 0;
};

class MD5 final : public HashAlgorithm {
    MANAGED_CLASS(MD5, HashAlgorithm)
public:
    MD5() { m_HashSizeBits = 128; }
    static Ref<MD5> Create() { return New<MD5>(); }
    std::string Digest(std::string_view data) override;
};

class SHA1 final : public HashAlgorithm {
    MANAGED_CLASS(SHA1, HashAlgorithm)
public:
    SHA1() { m_HashSizeBits = 160; }
    static Ref<SHA1> Create() { return New<SHA1>(); }
    std::string Digest(std::string_view data) override;
};

class SHA256 final : public HashAlgorithm {
    MANAGED_CLASS(SHA256, HashAlgorithm)
public:
    SHA256() { m_HashSizeBits = 256; }
    static Ref<SHA256> Create() { return New<SHA256>(); }
    std::string Digest(std::string_view data) override;
};

// HMAC over a hash; a null key throws ArgumentNullException. The key is held as given.
class HMAC : public HashAlgorithm {
    MANAGED_CLASS(HMAC, HashAlgorithm)
public:
    Ref<ByteArray> get_Key() { return m_Key; }
    void set_Key(const Ref<ByteArray>& key);
    std::string Digest(std::string_view data) override;

    Ref<ByteArray> m_Key;

protected:
    // "SHA1" or "SHA256": the hash libcrypto runs under the key.
    virtual const char* HashName() const = 0;
};

class HMACSHA1 final : public HMAC {
    MANAGED_CLASS(HMACSHA1, HMAC)
public:
    HMACSHA1() { m_HashSizeBits = 160; }
    explicit HMACSHA1(const Ref<ByteArray>& key) : HMACSHA1() { set_Key(key); }

protected:
    const char* HashName() const override { return "SHA1"; }
};

class HMACSHA256 final : public HMAC {
    MANAGED_CLASS(HMACSHA256, HMAC)
public:
    HMACSHA256() { m_HashSizeBits = 256; }
    explicit HMACSHA256(const Ref<ByteArray>& key) : HMACSHA256() { set_Key(key); }

protected:
    const char* HashName() const override { return "SHA256"; }
};

}  // namespace managed
