#pragma once
// The device's identifiers. The device identifier is the SHA-1 text of the
// platform identifier bytes: the hardware address of the network interface,
// or, since the system answers only a placeholder address, the vendor
// identifier. The vendor identifier is looked up in the keychain, then in the
// registry, then asked of the system, and kept in both under
// "Tamber_identifierForVendor": a value found in one is copied to the other.
// Nothing is held between calls; no operation throws. Any thread.

#include <map>
#include <string>

#include "Quillon/source/lang/Ptr.h"

namespace pf {

class DeviceID : public lang::Object
{
public:
    class Impl;

    DeviceID();
    ~DeviceID() override;

    // 40 upper-case hexadecimal characters.
    std::string getDeviceID();
    // "WLAN_MAC" (hashed, only for a real hardware address), "IOS_IDFV" and
    // "IOS_IDFA" (as they are), each left out when it cannot be read.
    std::map<std::string, std::string> getPlatformIDs();

private:
    lang::Ptr<Impl> m_impl;
};

}
