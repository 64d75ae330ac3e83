#pragma once
// Writes protected content files as the game reads them: the digest of the ciphertext, then the
// ciphertext of the save store's cipher.
#include <fstream>
#include <string>

#include "Game/Utility/SaveFileCipher.h"
#include "Platform/Managed/Text/Encoding.h"

namespace gametest
{
inline std::string ProtectedBytes(const std::string& text, const std::string& password)
{
    auto cipher = managed::New<Game::SaveFileCipher>(managed::String::FromUtf8(password));
    managed::Ref<managed::ByteArray> cipherText = cipher->Encrypt(managed::Encoding::get_UTF8()->GetBytes(managed::String::FromUtf8(text)));
    return std::string(managed::BytesOf(Game::SaveFileCipher::ComputeDigest(cipherText))) + std::string(managed::BytesOf(cipherText));
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
}  // namespace gametest
