#include "Client/ads/UrlSchemes.h"

#include "Quillon/source/lang/StringUtil.h"

namespace svc {
namespace ads {

bool isWebUrl(const std::string& url)
{
    const std::string start = lang::toLower(url.substr(0, 8));
    return start.rfind("http://", 0) == 0 || start.rfind("https://", 0) == 0;
}

}
}
