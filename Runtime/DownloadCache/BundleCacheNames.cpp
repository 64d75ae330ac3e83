/*
 * Turns a URL and version into a fixed-length folder name by hashing them with OpenSSL.
 */
#include "Runtime/DownloadCache/BundleCacheNames.h"

#include <openssl/evp.h>

#include "Runtime/Core/StringUtility.h"

std::string Sha1Hex(const void* bytes, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes, length, digest, &digestLength, EVP_sha1(), nullptr) != 1)
        return std::string();
    return BytesToHex(digest, digestLength);
}

std::string BundleCacheFolderName(const std::string& url, int version)
{
    // Without a '?', find returns npos and substr keeps the whole URL.
    std::string key = url.substr(0, url.find('?'));
    if (version != 0)
        key += FormatString("@%d", version);
    return Sha1Hex(key.data(), key.size());
}
