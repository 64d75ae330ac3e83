#pragma once
// The string callback: native code hands it a UTF-8 text and gets back a new copy from the
// marshalling allocator, which the call stub that receives it converts and frees. Null gives
// null, "" a new empty buffer.
namespace Svc {

class StringCallbackRegistrar {
public:
    static void Register();
    static char* CreateScriptString(const char* text);
};

}  // namespace Svc
