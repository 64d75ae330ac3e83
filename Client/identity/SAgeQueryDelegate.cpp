#include "Client/identity/SAgeQueryDelegate.h"

#include <exception>
#include <map>

#include "Client/core/AdvertisingIdentifier.h"
#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/RegistryAccessor.h"

namespace svc {

SAgeQueryDelegate::SAgeQueryDelegate(const Completed& completed, const Cancelled& cancelled)
    : m_completed(completed), m_cancelled(cancelled)
{
}

void SAgeQueryDelegate::writeToRegistry(const std::string& dateOfBirth, const std::string& gender)
{
    try
    {
        util::RegistryAccessor access;
        util::JSON& registry = util::RegistryAccessor::getRegistry();
        registry["id"]["dob"] = dateOfBirth;
        registry["id"]["gender"] = gender;
        access.save();
    }
    catch (const std::exception& e)
    {
        lang::log::write("Identity/SAgeQueryDelegate", lang::log::Warning, "Failed to write to registry: %s", e.what());
    }
}

void SAgeQueryDelegate::onCompletedWithAge(int32_t age, const std::string& dateOfBirth, int32_t genderCode)
{
    const std::string gender = genderCode == 2 ? "female" : genderCode == 1 ? "male" : "";
    std::map<std::string, std::string> parameters;
    if (age < 13)
    {
        parameters["dob_gender_birth_date"] = "";
        parameters["dob_gender_gender"] = "";
    }
    else
    {
        writeToRegistry(dateOfBirth, gender);
        parameters["dob_gender_birth_date"] = dateOfBirth;
        if (!gender.empty())
            parameters["dob_gender_gender"] = gender;
        const std::string advertisingId = ads::getAdvertisingIdentifier();
        if (!advertisingId.empty())
        {
            const bool tracked = ads::isAdvertisingTrackingEnabled();
            // The flag alone while tracking is off: the identifier is not the player's to give away.
            if (tracked)
                parameters["adv_id"] = advertisingId;
            parameters["adv_tracking_allowed"] = tracked ? "true" : "false";
        }
    }
    lang::analytics::log("dob_gender_result", parameters);
    if (m_completed)
        m_completed(age, dateOfBirth, gender);
}

void SAgeQueryDelegate::onCancelled()
{
    lang::analytics::log("dob_gender_cancel", {});
    if (m_cancelled)
        m_cancelled();
}

}
