/*
 * Converts text to an encrypted byte layout with a leading digest, and back, using one cipher
 * built from the constructor's password. Writing encrypts first and then digests the ciphertext,
 * so reading can detect damage before it decrypts anything. Both directions need the same
 * password. ProtectText only returns the bytes and leaves storing them to its caller.
 */
#include "Game/Levels/ProtectedTextFile.h"

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/Text/Encoding.h"

MANAGED_REGISTER(Game::ProtectedTextFile, Game::kGameImage, "", "ProtectedTextFile")
{
    builder.Sealed();
    MANAGED_FIELD(cipher);
    MANAGED_METHOD(ReadText);
    MANAGED_METHOD(ProtectText);
}

namespace Game
{
using managed::ByteArray;
using managed::Ref;
using managed::String;

ProtectedTextFile::ProtectedTextFile(const Ref<String>& password) : cipher(managed::New<SaveFileCipher>(password)) {}

Ref<String> ProtectedTextFile::ReadText(Ref<String> path)
{
    if (!managed::File::Exists(path))
        return String::Empty();
    Ref<ByteArray> bytes = managed::File::ReadAllBytes(path);
    const int32_t length = bytes->GetLength();
    // Without this check a shorter file would give the digest call a negative length.
    if (length < SaveFileCipher::kDigestSize)
        return String::Empty();
    Ref<ByteArray> digest = SaveFileCipher::ComputeDigest(bytes, SaveFileCipher::kDigestSize, length - SaveFileCipher::kDigestSize);
    for (int32_t i = 0; i < SaveFileCipher::kDigestSize; ++i)
        if (digest->Data()[i] != bytes->Data()[i])
            return String::Empty();
    return managed::Encoding::get_UTF8()->GetString(cipher->Decrypt(bytes, SaveFileCipher::kDigestSize));
}

Ref<ByteArray> ProtectedTextFile::ProtectText(Ref<String> text)
{
    Ref<ByteArray> cipherText = cipher->Encrypt(managed::Encoding::get_UTF8()->GetBytes(text));
    // The digest must come first, because ReadText decrypts from offset kDigestSize onward.
    std::string bytes(managed::BytesOf(SaveFileCipher::ComputeDigest(cipherText)));
    bytes.append(managed::BytesOf(cipherText));
    return managed::NewByteArray(bytes);
}
}  // namespace Game
