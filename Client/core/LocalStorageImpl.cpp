#include "Client/core/LocalStorageImpl.h"

#include <openssl/crypto.h>

#include "Client/core/Exception.h"
#include "Client/core/LocalStorageKey.h"
#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/AppDataOutputStream.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/AES.h"

namespace svc {

namespace {

const char* const LoadFailed = "LocalStorageImpl: file could not be loaded.";
const char* const SaveFailed = "LocalStorageImpl: file could not be saved.";

std::string withoutLeadingSlash(const std::string& name)
{
    return !name.empty() && name[0] == '/' ? name.substr(1) : name;
}

// A file that does not decrypt (made under another key, or damaged) is not
// read as empty, which the next save would make final: it is kept under a
// name of its own, and the open fails.
void setAsideUnreadable(const std::string& fileName)
{
    try
    {
        const std::string kept = io::appdata::setAside(fileName, ".unreadable");
        lang::log::write("Core/LocalStorage", lang::log::Error, "LocalStorageImpl: %s does not decrypt; it was set aside as %s",
                         fileName.c_str(), kept.c_str());
    }
    catch (const std::exception& e)
    {
        lang::log::write("Core/LocalStorage", lang::log::Error, "LocalStorageImpl: %s does not decrypt and could not be set aside: %s",
                         fileName.c_str(), e.what());
    }
}

}

LocalStorageImpl::LocalStorageImpl(const std::string& fileName) : m_fileName(withoutLeadingSlash(fileName))
{
    try
    {
        m_key = LocalStorageKey::obtain().bytes();
    }
    catch (const std::exception&)
    {
        throw Exception(LoadFailed);
    }
    load();
}

LocalStorageImpl::~LocalStorageImpl()
{
    try
    {
        save();
    }
    catch (const Exception&)
    {
    }
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

void LocalStorageImpl::load()
{
    try
    {
        if (!io::appdata::exists(m_fileName))
            return;
        if (io::appdata::isDirectory(m_fileName))
            throw Exception(LoadFailed);
        io::AppDataInputStream in(m_fileName);
        const std::vector<unsigned char> bytes = io::readAll(in);
        util::AES aes(m_key, util::AES::KEY_LENGTH_BITS_256, util::AES::PAD_MODE_ISO10126);
        std::vector<unsigned char> plain;
        if (!aes.decrypt(bytes, plain))
        {
            setAsideUnreadable(m_fileName);
            throw Exception(LoadFailed);
        }
        m_content.assign(plain.begin(), plain.end());
    }
    catch (const std::exception&)
    {
        throw Exception(LoadFailed);
    }
}

void LocalStorageImpl::save()
{
    if (!m_changed)
        return;
    try
    {
        util::AES aes(m_key, util::AES::KEY_LENGTH_BITS_256, util::AES::PAD_MODE_ISO10126);
        std::vector<unsigned char> cipher;
        aes.encrypt(std::vector<unsigned char>(m_content.begin(), m_content.end()), cipher);
        io::AppDataOutputStream out(m_fileName);
        if (!cipher.empty())
            out.write(cipher.data(), static_cast<int32_t>(cipher.size()));
        out.close();
    }
    catch (const std::exception&)
    {
        throw Exception(SaveFailed);
    }
}

void LocalStorageImpl::setContent(const std::string& content)
{
    m_changed = true;
    m_content = content;
}

}
