#pragma once
// Asks the player for a date of birth and a gender in the platform's dialog.
// The answer of a player of 13 or more is stored in the registry; every
// answer is reported as an analytics event and handed to the functions of the
// last show. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace svc {

class AgeGenderQuery
{
public:
    using Completed = std::function<void(int32_t age, const std::string& dateOfBirth, const std::string& gender)>;
    using Cancelled = std::function<void()>;

    struct Color
    {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        uint8_t alpha = 255;
    };

    AgeGenderQuery(bool cancellable, const std::string& title);
    virtual ~AgeGenderQuery();
    AgeGenderQuery(const AgeGenderQuery&) = delete;
    AgeGenderQuery& operator=(const AgeGenderQuery&) = delete;

    // Hooks for the script bindings; empty here.
    virtual void onQueryCancelled(void (* /*cancelled*/)()) {}
    virtual void onQueryCompleted(void (* /*completed*/)(int32_t, const char*, const char*), int32_t /*age*/,
                                  const std::string& /*dateOfBirth*/, const std::string& /*gender*/)
    {
    }

    // Logs "dob_gender_prompt"; a later show replaces the functions.
    void show(const Completed& completed, const Cancelled& cancelled);
    void setTextColor(const Color& color);
    void setButtonTextColor(const Color& color);
    void setHighlightColor(const Color& color);
    void setRequiresGender(bool required);

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}
