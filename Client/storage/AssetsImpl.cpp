#include "Client/storage/AssetsImpl.h"

#include <map>
#include <memory>
#include <mutex>

#include "Client/core/AppRequest.h"
#include "Client/core/CloudRegistry.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/HttpDataWriter.h"
#include "Client/core/IdentityBase.h"
#include "Client/storage/AssetsJsonParser.h"
#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/BackupFlag.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/net/HttpRequest.h"

namespace svc {
namespace storage {

namespace {

const char* const SaveFailed = "Unable to save file to device";
const int32_t DownloadTimeoutMillis = 3600000;

std::string hashKey(const std::string& name)
{
    return "assets#" + name;
}

// One lock per asset name: a second run waits for the first and then finds the file up to date.
std::shared_ptr<std::mutex> nameLock(const std::string& name)
{
    static std::mutex guard;
    static std::map<std::string, std::shared_ptr<std::mutex>> locks;
    std::lock_guard<std::mutex> lock(guard);
    std::shared_ptr<std::mutex>& entry = locks[name];
    if (!entry)
        entry = std::make_shared<std::mutex>();
    return entry;
}

}

bool isSafeAssetName(const std::string& name)
{
    // A plain file name directly in the assets folder: no separator, parent step, NUL or hidden name.
    return !name.empty() && name[0] != '.' && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string assetFileName(const std::string& name)
{
    return "assets_service/" + name;
}

AssetsImpl::AssetsImpl(IdentityBase* identity, const Post& post) : m_identity(identity), m_post(post) {}

void AssetsImpl::fetchAssetInfo(const std::vector<std::string>& names, Assets::Infos& infos,
                                std::vector<std::string>& failed)
{
    AppRequest request("apdrive", "1", "assets");
    for (const std::string& name : names)
        request.addParameter({"name", name});
    std::string text;
    try
    {
        text = HttpClientScope().sendRequestWithRetry(*m_identity, request, IdentityBase::OwnTokenOnly).body;
    }
    catch (const Exception& e)
    {
        if (e.getErrorCode() != 404)
        {
            lang::log::write("Storage/Assets", lang::log::Warning, "Caught exception while retrieving hash from assets: %d %s",
                             e.getErrorCode(), e.what());
            throw;
        }
        text = e.what();
    }
    infos = AssetsJsonParser::toAssetInfo(text);
    failed = AssetsJsonParser::toFailedAssets(text);
}

void AssetsImpl::load(const std::vector<std::string>& names, const Assets::LoadSuccess& onSuccess,
                      const Assets::Failure& onFailure, const Assets::Progress& onProgress)
{
    m_progress = onProgress;
    try
    {
        Assets::Infos infos;
        std::vector<std::string> failed;
        fetchAssetInfo(names, infos, failed);
        if (!failed.empty())
        {
            if (onFailure)
                m_post([onFailure, names, failed]() {
                    onFailure(names, failed, Assets::ERROR_ASSETS_NOT_FOUND, "Assets not found");
                });
            return;
        }
        const Assets::Paths paths = loadFromAssetInfo(infos);
        if (onSuccess)
            m_post([onSuccess, paths]() { onSuccess(paths); });
    }
    catch (const std::exception& e)
    {
        // Not only svc::Exception: every failure of the run reaches the caller.
        lang::log::write("Storage/Assets", lang::log::Warning, "Caught exception while loading files: %s", e.what());
        postLoadFailure(names, e.what(), onFailure);
    }
}

void AssetsImpl::postLoadFailure(const std::vector<std::string>& names, const std::string& message,
                                 const Assets::Failure& onFailure)
{
    if (onFailure)
        m_post([onFailure, names, message]() {
            onFailure(names, std::vector<std::string>(), Assets::ERROR_LOAD_FAILED, message);
        });
}

void AssetsImpl::loadMetadata(const std::vector<std::string>& names, const Assets::MetadataSuccess& onSuccess,
                              const Assets::Failure& onFailure)
{
    try
    {
        Assets::Infos infos;
        std::vector<std::string> failed;
        fetchAssetInfo(names, infos, failed);
        if (!failed.empty())
        {
            if (onFailure)
                m_post([onFailure, names, failed]() {
                    onFailure(names, failed, Assets::ERROR_ASSETS_NOT_FOUND, "Assets not found");
                });
            return;
        }
        if (onSuccess)
            m_post([onSuccess, infos]() { onSuccess(infos); });
    }
    catch (const std::exception& e)
    {
        postLoadFailure(names, e.what(), onFailure);
    }
}

Assets::Paths AssetsImpl::loadFromAssetInfo(const Assets::Infos& infos)
{
    m_pending.clear();
    m_loaded.clear();
    m_totalBytes = m_loadedBytes = m_currentBytes = 0;
    for (const auto& entry : infos)
    {
        m_pending.push_back(entry.first);
        m_totalBytes += static_cast<double>(entry.second.size);
    }
    Assets::Paths result;
    const std::string folder = io::getAppDataPath() + "/";
    std::string previous;
    for (const auto& entry : infos)
    {
        const Assets::Info& info = entry.second;
        result[info.name] = folder + assetFileName(info.name);
        if (!previous.empty() && m_progress)
        {
            m_loaded[previous] = result[previous];
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
                if (*it == previous)
                {
                    m_pending.erase(it);
                    break;
                }
        }
        previous = info.name;
        bringUpToDate(info);
        if (m_progress)
            reportHttpProgressFunction(static_cast<double>(info.size));
        m_loadedBytes += static_cast<double>(info.size);
    }
    return result;
}

void AssetsImpl::bringUpToDate(const Assets::Info& info)
{
    const std::shared_ptr<std::mutex> lock = nameLock(info.name);
    std::lock_guard<std::mutex> held(*lock);
    const std::string stored = CloudRegistry().getValue(hashKey(info.name));
    if (!stored.empty() && stored == info.hash && isSafeAssetName(info.name))
    {
        lang::log::write("Storage/Assets", lang::log::Info, "Asset %s: local hash and server hash match -> use local copy",
                         info.name.c_str());
        try
        {
            io::AppDataInputStream input(assetFileName(info.name));
            if (static_cast<uint64_t>(input.available()) == info.size)
                return;
        }
        catch (const std::exception& e)
        {
            lang::log::write("Storage/Assets", lang::log::Warning,
                             "Unable to open local file while it was supposed to exist: %s : %s ",
                             assetFileName(info.name).c_str(), e.what());
        }
    }
    loadFromServerAndSave(info);
}

void AssetsImpl::loadFromServerAndSave(const Assets::Info& info)
{
    if (!isSafeAssetName(info.name))
        throw Exception(SaveFailed);
    try
    {
        lang::Ptr<io::AppDataOutputStream> stream = io::appdata::openOutputStream(assetFileName(info.name), true);
        HttpDataWriter writer(stream);
        loadResource(info.url, &writer);
        if (writer.getBytesWritten() != info.size)
            throw Exception("Incorrect file size");
        // Published first: the hash names the new file only once it is in place.
        stream->close();
        CloudRegistry().setValue(hashKey(info.name), info.hash);
    }
    catch (const Exception&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        lang::log::write("Storage/Assets", lang::log::Warning, "Unable to save file to device: %s", e.what());
        throw Exception(SaveFailed);
    }
    io::setExcludeFromBackupFlag_iOS(io::getAppDataPath() + "/" + assetFileName(info.name), true);
}

std::string AssetsImpl::loadResource(const std::string& url, HttpDataWriter* writer)
{
    net::HttpRequest request;
    request.setWriteFunction(
        [writer](const char* data, unsigned long length) { return writer->writeFunc(data, length); });
    request.setTimeout(DownloadTimeoutMillis);
    const net::HttpResponse response = request.get(url);
    if (response.statusCode != 200)
        throw Exception("Unable to load resource " + url + " : " + response.body, response.statusCode);
    return response.body;
}

void AssetsImpl::reportHttpProgressFunction(double bytes)
{
    m_currentBytes = m_loadedBytes + bytes;
    const Assets::Progress progress = m_progress;
    const Assets::Paths loaded = m_loaded;
    const std::vector<std::string> pending = m_pending;
    const double total = m_totalBytes;
    const double current = m_currentBytes;
    m_post([progress, loaded, pending, total, current]() { progress(loaded, pending, total, current); });
}

std::string AssetsImpl::getLocalPath(const std::string& name)
{
    if (!isSafeAssetName(name))
        return "";
    try
    {
        io::AppDataInputStream input(assetFileName(name));
    }
    catch (const std::exception&)
    {
        return "";
    }
    return io::getAppDataPath() + "/" + assetFileName(name);
}

std::string AssetsImpl::getLocalHash(const std::string& name)
{
    if (getLocalPath(name).empty())
        return "";
    return CloudRegistry().getValue(hashKey(name));
}

}
}
