#pragma once
// Reads the asset service's answer: {"assets": [{"name", "cdnURL" or "url",
// "hash", "size"}...], "failedAssets": [names]}. Failures throw svc::Exception
// with the texts the service reports.

#include <string>
#include <vector>

#include "Client/storage/Assets.h"

namespace svc {
namespace AssetsJsonParser {

// The first entry of a name wins; "cdnURL" is taken when it holds a string.
Assets::Infos toAssetInfo(const std::string& text);
std::vector<std::string> toFailedAssets(const std::string& text);

}
}
