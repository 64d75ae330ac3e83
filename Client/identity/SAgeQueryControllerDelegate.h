#pragma once
// What the age and gender dialog reports: the age in whole years, the date of
// birth as "YYYY-MM-DD" and the gender (0 none, 1 male, 2 female; always 0
// under 13), or a cancellation. Main thread.

#include <cstdint>
#include <string>

namespace svc {

class SAgeQueryControllerDelegate
{
public:
    virtual ~SAgeQueryControllerDelegate() = default;
    virtual void onCompletedWithAge(int32_t age, const std::string& dateOfBirth, int32_t gender) = 0;
    virtual void onCancelled() = 0;
};

}
