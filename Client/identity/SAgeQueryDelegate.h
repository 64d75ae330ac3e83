#pragma once
// The age query's answer handler: stores the date of birth and gender of a
// player of 13 or more in the registry (object "id", keys "dob" and "gender"),
// reports "dob_gender_result" (with the advertising identifier when there is
// one) or "dob_gender_cancel", then calls the caller's function.

#include <functional>
#include <string>

#include "Client/identity/SAgeQueryControllerDelegate.h"

namespace svc {

class SAgeQueryDelegate : public SAgeQueryControllerDelegate
{
public:
    using Completed = std::function<void(int32_t age, const std::string& dateOfBirth, const std::string& gender)>;
    using Cancelled = std::function<void()>;

    SAgeQueryDelegate(const Completed& completed, const Cancelled& cancelled);

    void onCompletedWithAge(int32_t age, const std::string& dateOfBirth, int32_t gender) override;
    void onCancelled() override;

private:
    void writeToRegistry(const std::string& dateOfBirth, const std::string& gender);

    Completed m_completed;
    Cancelled m_cancelled;
};

}
