#include "Client/storage/AssetsJsonParser.h"

#include "Client/core/Exception.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace AssetsJsonParser {

namespace {

void logJsonError(const util::JSON::JSONException& e)
{
    lang::log::write("Storage/AssetsJsonParser", lang::log::Info, "Caught lang exception while retrieving asset information: %s", e.what());
}

}

Assets::Infos toAssetInfo(const std::string& text)
{
    try
    {
        util::JSON root;
        root.parse(text);
        Assets::Infos infos;
        for (const util::JSON& entry : root.getArray("assets"))
        {
            Assets::Info info;
            info.name = entry.getString("name");
            info.url = entry.hasString("cdnURL") ? entry.getString("cdnURL") : entry.getString("url");
            info.hash = entry.getString("hash");
            info.size = static_cast<uint64_t>(entry.getLong("size"));
            if (info.name.empty())
                throw Exception("Received empty asset id from server");
            if (info.url.empty())
                throw Exception("Received empty asset URL from server");
            if (info.hash.empty())
                throw Exception("Received empty hash from server");
            infos.insert({info.name, info});
        }
        return infos;
    }
    catch (const util::JSON::JSONException& e)
    {
        logJsonError(e);
        throw Exception("Could not parse Asset info response from server");
    }
}

std::vector<std::string> toFailedAssets(const std::string& text)
{
    try
    {
        util::JSON root;
        root.parse(text);
        std::vector<std::string> failed;
        for (const util::JSON& name : root.getArray("failedAssets"))
            failed.push_back(name.getString());
        return failed;
    }
    catch (const util::JSON::JSONException& e)
    {
        logJsonError(e);
        throw Exception("Could not parse failed Asset info response from server");
    }
}

}
}
