#pragma once
// AES over libcrypto: 128-, 192- or 256-bit keys, CBC or ECB, PKCS#7 or no padding.
//
//     Ref<Aes> aes = Aes::Create();
//     aes->set_Key(key); aes->set_IV(iv);
//     Ref<ByteArray> cipher = aes->CreateEncryptor()->TransformFinalBlock(plain, 0, plain->GetLength());
//
// Both the algorithm and its transforms are IDisposable; they hold nothing outside the collected
// heap, so Dispose has nothing to release.
//
// A wrong key, corrupt or truncated cipher text gives CryptographicException, never garbage
// with success: decryption checks the whole padding.
#include "Platform/Managed/IDisposable.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/Text/Encoding.h"

namespace managed {

enum class CipherMode : int32_t { CBC = 1, ECB = 2 };
MANAGED_ENUM_DECL(CipherMode)
enum class PaddingMode : int32_t { None = 1, PKCS7 = 2 };
MANAGED_ENUM_DECL(PaddingMode)

// System.Security.Cryptography.ICryptoTransform: one direction of a cipher.
class ICryptoTransform : public virtual IDisposable {
    MANAGED_INTERFACE(ICryptoTransform)
    // The whole of data[offset .. offset + count). ArgumentNullException, ArgumentException for
    // a bad range, CryptographicException for a wrong length, a bad padding or a library error.
    virtual Ref<ByteArray> TransformFinalBlock(const Ref<ByteArray>& data, int32_t offset, int32_t count) = 0;
    virtual int32_t get_InputBlockSize() = 0;
    virtual int32_t get_OutputBlockSize() = 0;
};

class AesTransform;

class Aes final : public Object, public IDisposable {
    MANAGED_CLASS(Aes, Object)
public:
    static Ref<Aes> Create() { return New<Aes>(); }
    void Construct();  // a random key and IV, as a new platform object has

    Ref<ByteArray> get_Key() { return m_Key; }
    void set_Key(const Ref<ByteArray>& key);  // CryptographicException unless 16, 24 or 32 bytes
    Ref<ByteArray> get_IV() { return m_IV; }
    void set_IV(const Ref<ByteArray>& iv);    // CryptographicException unless 16 bytes
    int32_t get_KeySize() const { return m_Key.IsNull() ? 256 : m_Key->GetLength() * 8; }
    CipherMode get_Mode() const { return m_Mode; }
    void set_Mode(CipherMode mode);           // CryptographicException for other modes
    PaddingMode get_Padding() const { return m_Padding; }
    void set_Padding(PaddingMode padding);
    void GenerateKey();
    void GenerateIV();

    Ref<ICryptoTransform> CreateEncryptor();
    Ref<ICryptoTransform> CreateDecryptor();
    void Dispose() override {}

    Ref<ByteArray> m_Key;
    Ref<ByteArray> m_IV;
    CipherMode m_Mode = CipherMode::CBC;
    PaddingMode m_Padding = PaddingMode::PKCS7;

private:
    Ref<AesTransform> CreateTransform(bool encrypt);
};

// What CreateEncryptor and CreateDecryptor give: a snapshot of the algorithm's key, IV, mode and
// padding in one direction.
class AesTransform final : public Object, public ICryptoTransform {
    MANAGED_CLASS(AesTransform, Object)
public:
    Ref<ByteArray> TransformFinalBlock(const Ref<ByteArray>& data, int32_t offset, int32_t count) override;
    int32_t get_InputBlockSize() override { return 16; }
    int32_t get_OutputBlockSize() override { return 16; }
    void Dispose() override {}

    Ref<ByteArray> m_Key;
    Ref<ByteArray> m_IV;
    CipherMode m_Mode = CipherMode::CBC;
    PaddingMode m_Padding = PaddingMode::PKCS7;
    bool m_Encrypt = true;
};

}  // namespace managed
