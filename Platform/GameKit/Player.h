#pragma once
// A player of the game network and the errors its calls answer with.

#include <string>

namespace gamekit
{
struct Player
{
    std::string playerID;
    std::string alias;
    std::string displayName;
};

struct Error
{
    int code = 0;
    std::string description;
};
}  // namespace gamekit
