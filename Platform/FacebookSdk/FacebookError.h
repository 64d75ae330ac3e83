#pragma once
// An error of the client library.

#include <string>

namespace facebooksdk
{
struct Error
{
    int code = 0;
    std::string description;
};
}  // namespace facebooksdk
