#include "Client/identity/AvatarAssetDownloader.h"

#include <algorithm>

#include "Client/core/CloudRegistry.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClient.h"
#include "Client/core/HttpDataWriter.h"
#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/net/HttpRequest.h"

namespace svc {

namespace {

const char Folder[] = "avatarAssets/";
// A download may bring this much even when the image is smaller: an error page.
const uint64_t SmallestBudget = 64 * 1024;

std::string fileNameOf(const std::string& url)
{
    const size_t slash = url.rfind('/');
    return slash == std::string::npos ? "" : url.substr(slash + 1);
}

// A name the server gave that could lead elsewhere, or name the folder itself.
bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// True when the local file is there with the stated length.
bool haveLocalCopy(UserProfile& profile, const User::AvatarAsset& asset, const std::string& relative,
                   const std::string& full)
{
    try
    {
        io::AppDataInputStream in(relative);
        profile.setAvatarUrl(asset.dimension, full);
        return in.available() >= 0 && static_cast<int64_t>(in.available()) == asset.size;
    }
    catch (const io::IOException& e)
    {
        lang::log::write("Identity/AvatarAssetDownloader", lang::log::Warning,
                         "Unable to open local file while it was supposed to exist: Failed to open file %s : %s ",
                         full.c_str(), e.what());
        return false;
    }
}

void download(UserProfile& profile, const User::AvatarAsset& asset, const std::string& fileName,
              const std::string& relative, const std::string& full)
{
    try
    {
        if (!isPlainName(fileName))
            throw io::IOException(lang::Format("Refused file name \"{0}\"", fileName));
        lang::Ptr<io::AppDataOutputStream> file = io::appdata::openOutputStream(relative, true);
        HttpDataWriter writer(file);
        const uint64_t budget = std::max<uint64_t>(SmallestBudget, asset.size > 0 ? static_cast<uint64_t>(asset.size) : 0);
        bool tooLarge = false;
        net::HttpRequest request;
        request.setTimeout(HttpClient::getDefaultTimeout());
        request.setWriteFunction([&](const char* data, unsigned long length) -> unsigned long {
            if (writer.getBytesWritten() + length > budget)
            {
                tooLarge = true;
                return 0;
            }
            return writer.writeFunc(data, length);
        });
        net::HttpResponse response;
        try
        {
            response = request.get(asset.url);
        }
        catch (const lang::Exception&)
        {
            if (tooLarge)
                throw Exception("Incorrect filesize");
            throw;
        }
        if (response.statusCode != 200)
            throw Exception("Unable to load resource " + asset.url + " : " + response.body, response.statusCode);
        if (static_cast<int64_t>(writer.getBytesWritten()) != asset.size)
            throw Exception("Incorrect filesize");
        file->close();
        CloudRegistry().setValue("avatarAsset#" + fileName, asset.hash);
        profile.setAvatarUrl(asset.dimension, full);
    }
    catch (const lang::Exception& e)
    {
        lang::log::write("Identity/AvatarAssetDownloader", lang::log::Warning, "Unable to save file to device: %s", e.what());
        throw Exception("Unable to save file to device");
    }
}

}

void AvatarAssetDownloader::fetch(UserProfile& profile)
{
    for (const User::AvatarAsset& asset : profile.getAvatarAssets())
    {
        const std::string fileName = fileNameOf(asset.url);
        const std::string stored = CloudRegistry().getValue("avatarAsset#" + fileName);
        const std::string relative = Folder + fileName;
        const std::string full = io::getAppDataPath() + "/" + relative;
        if (!stored.empty() && stored == asset.hash && isPlainName(fileName) &&
            haveLocalCopy(profile, asset, relative, full))
            continue;
        download(profile, asset, fileName, relative, full);
    }
}

}
