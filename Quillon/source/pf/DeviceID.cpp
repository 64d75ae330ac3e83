#include "Quillon/source/pf/DeviceID.h"

#include <exception>
#include <vector>

#include "Platform/AdvertisingId/AdvertisingId.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/pf/KeychainImpl.h"
#include "Quillon/source/pf/VendorIdentifier.h"
#include "Quillon/source/util/Digest.h"
#include "Quillon/source/util/RegistryAccessor.h"

namespace pf {

namespace {

const char Unavailable[] = "unavailable";
const char PlaceholderAddress[] = "02:00:00:00:00:00";
const char VendorIdentifierKey[] = "Tamber_identifierForVendor";
const char Tag[] = "DeviceID";

using Bytes = std::vector<char>;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string textOf(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

}

class DeviceID::Impl : public lang::Object
{
public:
    Bytes getDeviceID()
    {
        Bytes address = getMacAddress();
        if (textOf(address) == PlaceholderAddress)
            address = getIdentifierForVendor();
        return address;
    }

    std::map<std::string, std::string> getPlatformIDs() const
    {
        std::map<std::string, std::string> ids;
        const Bytes address = getMacAddress();
        if (textOf(address) != PlaceholderAddress)
            ids["WLAN_MAC"] = util::sha1Encoded(address);
        const std::string vendor = textOf(getIdentifierForVendor());
        if (vendor != Unavailable)
            ids["IOS_IDFV"] = vendor;
        const std::string advertising = textOf(getAdvertisingIdentifier());
        if (advertising != Unavailable)
            ids["IOS_IDFA"] = advertising;
        return ids;
    }

    // The system hands out no hardware address: it answers the placeholder.
    Bytes getMacAddress() const { return bytesOf(PlaceholderAddress); }

    Bytes getIdentifierForVendor() const
    {
        std::string value;
        try
        {
            if (KeychainImpl::has(VendorIdentifierKey))
            {
                value = KeychainImpl::get(VendorIdentifierKey);
                cacheVendorIdentifierToRegistry(VendorIdentifierKey, value);
            }
            if (value.empty())
            {
                util::RegistryAccessor access;
                const util::JSON& registry = util::RegistryAccessor::getRegistry();
                if (registry.hasString(VendorIdentifierKey))
                {
                    value = registry.getString(VendorIdentifierKey);
                    cacheVendorIdentifierToKeychain(VendorIdentifierKey, value);
                }
            }
            if (value.empty())
            {
                value = queryIdentifierForVendor();
                if (!value.empty())
                {
                    cacheVendorIdentifierToKeychain(VendorIdentifierKey, value);
                    cacheVendorIdentifierToRegistry(VendorIdentifierKey, value);
                }
            }
        }
        catch (const std::exception& e)
        {
            lang::log::write(Tag, lang::log::Error, "Error while retrieving identifier for vendor: %s", e.what());
        }
        catch (...)
        {
            lang::log::write(Tag, lang::log::Error, "Catched unknown error while retrieving identifier for vendor");
        }
        return bytesOf(value.empty() ? Unavailable : value);
    }

    Bytes getAdvertisingIdentifier() const
    {
        const advertising::AdvertisingState state = advertising::GetAdvertisingState();
        if (!state.serviceAvailable || state.identifier.empty())
            return bytesOf(Unavailable);
        return bytesOf(state.identifier);
    }

    void cacheVendorIdentifierToRegistry(const std::string& key, const std::string& value) const
    {
        try
        {
            util::RegistryAccessor access;
            util::RegistryAccessor::getRegistry()[key] = value;
        }
        catch (const std::exception& e)
        {
            logCacheFailure(e.what());
        }
        catch (...)
        {
            logCacheFailure(nullptr);
        }
    }

    void cacheVendorIdentifierToKeychain(const std::string& key, const std::string& value) const
    {
        try
        {
            KeychainImpl::set(key, value);
        }
        catch (const std::exception& e)
        {
            logCacheFailure(e.what());
        }
        catch (...)
        {
            logCacheFailure(nullptr);
        }
    }

private:
    static void logCacheFailure(const char* message, lang::SourcePlace where = lang::SourcePlace::current())
    {
        if (message != nullptr)
            lang::log::write({Tag, where}, lang::log::Warning, "Failed to cache identifier for vendor. Error: %s",
                             message);
        else
            lang::log::write({Tag, where}, lang::log::Warning, "Failed to cache identifier for vendor. Unknown error.");
    }
};

DeviceID::DeviceID() : m_impl(new Impl()) {}
DeviceID::~DeviceID() = default;

std::string DeviceID::getDeviceID()
{
    return util::sha1Encoded(m_impl->getDeviceID());
}

std::map<std::string, std::string> DeviceID::getPlatformIDs()
{
    return m_impl->getPlatformIDs();
}

}
