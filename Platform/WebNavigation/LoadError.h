#pragma once
// Why a web page load failed: an error domain, a code within it and a text for people.
#include <string>

namespace webnavigation
{
struct LoadError
{
    std::string domain;
    int code = 0;
    std::string description;
};
}  // namespace webnavigation
