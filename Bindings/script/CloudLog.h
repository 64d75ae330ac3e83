#pragma once
// Svc.CloudLog: where script code sends the client's log lines (Svc.Cloud is generated from its
// declaration and has only static wrappers over svc::Cloud; this is the one member that takes a
// delegate). Every formatted line of the client's log reaches the delegate, on the thread that
// logged it (attached for the call when the runtime does not know it).
#include "Bindings/script/SvcImage.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace Svc {

struct CloudLog_LogCallbackName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "CloudLog/LogCallback";
};
using CloudLog_LogCallback = managed::Delegate<void(managed::Ref<managed::String>), CloudLog_LogCallbackName>;

class CloudLog final : public managed::Object {
    MANAGED_CLASS(CloudLog, managed::Object)
public:
    using LogCallback = CloudLog_LogCallback;

    // The delegate must stand for one static function, as a native-callable entry does
    // (ArgumentException otherwise). It is kept until replaced, so that a line never reaches a
    // delegate that is gone; null stops the output. The binding shutdown drops it.
    static void setLogCallback(const managed::Ref<LogCallback>& callback);
};

}  // namespace Svc
