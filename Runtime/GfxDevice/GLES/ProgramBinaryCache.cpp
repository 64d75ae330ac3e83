#include "Runtime/GfxDevice/GLES/ProgramBinaryCache.h"

#include <openssl/sha.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"

namespace programbinarycache_detail
{
const GLenum kNumProgramBinaryFormats = 0x87FE;
const GLenum kProgramBinaryLength = 0x8741;
const char kFolderName[] = "/ZelvoShaderCache/";
// Entries carry at least the format word; larger files than this are not program binaries.
const long kFormatBytes = 4;
const long kMaxEntryBytes = 64L * 1024 * 1024;

std::string g_Folder;

void AppendPart(std::string& key, const std::string& part)
{
    const uint64_t length = part.size();
    key.append(reinterpret_cast<const char*>(&length), sizeof(length));
    key += part;
}

// The whole entry, or false when it cannot be read or is shorter than the format word.
bool ReadEntry(const std::string& path, std::vector<uint8_t>& bytes)
{
    if (!IsFileCreated(path))
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= kFormatBytes && size <= kMaxEntryBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}
}

using namespace programbinarycache_detail;

bool EnableProgramBinaryCache(const DeviceCaps& caps)
{
    if (caps.rendererString.find("Immersion") != std::string::npos || caps.isVivante)
        return false;
    if (GL().GetProgramBinary == nullptr || GL().ProgramBinary == nullptr)
        return false;
    GLint formats = 0;
    GL().GetIntegerv(kNumProgramBinaryFormats, &formats);
    if (formats < 1)
        return false;
    // Without a temporary cache folder there is nowhere to keep entries: loads
    // miss and stores do nothing, rather than writing below the file system root.
    const std::string cacheFolder = GetTemporaryCacheFolder();
    g_Folder = cacheFolder.empty() ? std::string() : cacheFolder + kFolderName;
    if (!g_Folder.empty() && !IsDirectoryCreated(g_Folder))
        MakeDirectory(g_Folder);
    return true;
}

const std::string& GetProgramBinaryCacheFolder()
{
    return g_Folder;
}

std::string MakeProgramBinaryEntryName(const std::string& vertexText, const std::string& fragmentText,
                                       const DeviceCaps& caps)
{
    std::string key;
    AppendPart(key, vertexText);
    AppendPart(key, fragmentText);
    AppendPart(key, caps.rendererString);
    AppendPart(key, caps.versionString);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    // 128 bits of the digest: "p" and 32 hex digits.
    std::string name(1, 'p');
    name += BytesToHex(digest, 16);
    return name;
}

bool LoadProgramBinary(uint32_t program, const std::string& entryName)
{
    std::vector<uint8_t> bytes;
    if (g_Folder.empty() || !ReadEntry(g_Folder + entryName, bytes))
        return false;
    uint32_t format = 0;
    std::memcpy(&format, bytes.data(), sizeof(format));
    GL().ProgramBinary(program, format, bytes.data() + kFormatBytes, GLsizei(bytes.size() - kFormatBytes));
    GLint linked = GL_FALSE;
    GL().GetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != GL_FALSE;
}

void StoreProgramBinary(uint32_t program, const std::string& entryName)
{
    if (g_Folder.empty())
        return;
    GLint length = 0;
    GL().GetProgramiv(program, kProgramBinaryLength, &length);
    if (length <= 0)
        return;
    std::vector<uint8_t> bytes(size_t(length) + kFormatBytes);
    GLenum format = 0;
    GL().GetProgramBinary(program, length, nullptr, &format, bytes.data() + kFormatBytes);
    const uint32_t storedFormat = format;
    std::memcpy(bytes.data(), &storedFormat, sizeof(storedFormat));

    const std::string path = g_Folder + entryName;
    // A cache: an entry lost in a power cut is built again, so no sync holds the compile up.
    files::AtomicFileOptions options;
    options.sync = false;
    ReplaceWholeFile(bytes.data(), bytes.size(), path, options);
}
