#pragma once
// ClientAgeGenderQuery: the cloud client's date-of-birth and gender dialog. The dialog answers on
// the main thread; once the proxy is gone a late answer finds nothing and is dropped. Without a
// dialog on the platform nothing is shown and nothing answers.
#include <memory>

#include "Game/Services/ClientCallbacks.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace svc
{
class AgeGenderQuery;
}

namespace Game
{
class ClientAgeGenderQuery final : public managed::Object
{
    MANAGED_CLASS(ClientAgeGenderQuery, managed::Object)
public:
    // Age in years, date of birth "YYYY-MM-DD", gender ("male", "female" or empty).
    using Done = managed::Delegate<void(int32_t, managed::Ref<managed::String>, managed::Ref<managed::String>)>;
    using Cancelled = managed::Delegate<void()>;
    struct Colour
    {
        uint8_t red, green, blue, alpha;
    };
    static constexpr Colour kWhite{255, 255, 255, 255};
    static constexpr Colour kGreen{0, 255, 0, 255};

    ~ClientAgeGenderQuery() override;
    static managed::Ref<ClientAgeGenderQuery> Create(bool cancellable, managed::Ref<managed::String> title);
    // Whether the platform has the dialog at all (without one a query never answers).
    static bool IsAvailable();

    void setRequiresGender(bool required);
    void setTextColor(Colour colour);
    void setHighlightColor(Colour colour);
    // A later show replaces the handlers of an earlier one.
    void show(managed::Ref<Done> onDone, managed::Ref<Cancelled> onCancelled);

private:
    struct Handlers
    {
        managed::Ref<Done> onDone;
        managed::Ref<Cancelled> onCancelled;
    };
    std::unique_ptr<svc::AgeGenderQuery> m_Query;
    ClientCallbacks<Handlers> m_Calls;
};
}  // namespace Game
