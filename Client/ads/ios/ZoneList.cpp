#include "Client/ads/ios/ZoneList.h"

namespace svc {
namespace ads {

std::vector<std::string> splitZoneList(const std::string& text)
{
    std::vector<std::string> zones;
    std::string zone;
    for (const char c : text)
    {
        if (c != ',' && c != ' ')
        {
            zone += c;
            continue;
        }
        if (!zone.empty())
            zones.push_back(zone);
        zone.clear();
    }
    if (!zone.empty())
        zones.push_back(zone);
    return zones;
}

}
}
