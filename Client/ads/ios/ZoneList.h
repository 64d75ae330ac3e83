#pragma once
// The zone lists of the ad networks' settings: a text split at every comma
// and every space, empty pieces dropped ("a, b" and "a,b" are two zones).

#include <string>
#include <vector>

namespace svc {
namespace ads {

std::vector<std::string> splitZoneList(const std::string& text);

}
}
