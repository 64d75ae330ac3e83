#pragma once
// ProtectedTextFile: reads (and writes the bytes of) a content file stored protected: the SHA-1 digest of the ciphertext
// (20 bytes), then the UTF-8 text encrypted with the save store's cipher. A missing, short or
// damaged file reads as the empty text; a file whose digest matches but whose ciphertext does not
// decrypt raises the cipher's CryptographicException.
#include "Game/Utility/SaveFileCipher.h"

namespace Game
{
class ProtectedTextFile final : public managed::Object
{
    MANAGED_CLASS(ProtectedTextFile, managed::Object)
public:
    ProtectedTextFile() = default;
    explicit ProtectedTextFile(const managed::Ref<managed::String>& password);

    managed::Ref<managed::String> ReadText(managed::Ref<managed::String> path);
    // The bytes of a file holding the text, as ReadText reads them back.
    managed::Ref<managed::ByteArray> ProtectText(managed::Ref<managed::String> text);

    managed::Ref<SaveFileCipher> cipher;
};
}  // namespace Game
