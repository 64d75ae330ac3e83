#pragma once
// The classes of the daily reward calendar, the server time and the item analytics, for the
// game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> DailyRewardClasses();
