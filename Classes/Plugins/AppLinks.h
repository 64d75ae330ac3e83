#pragma once
// Links the game opens: its store page, companion apps and any URL scripts
// ask for, through the system's URL handler (recorded without a window
// system), and the application's open-URL entry, which hands opened URLs to
// the cloud client's hook.

#include <string>

// "itms-apps://<host>/app/id<id>" from system version 7 on, the older store
// path below it; the host is the setting "Zelvo_StoreHost" (empty by default).
// Characters other than letters, digits, '.', '_' and '-' in the identifier
// are percent-escaped.
bool OpenAppStorePage(const char* applicationId);
std::string AppStorePageURL(const std::string& applicationId, const std::string& systemVersion);
// Whether a handler exists for "<scheme>[-<variant>]://open".
bool CanOpenApp(const char* scheme, const char* variant);
bool OpenApp(const char* scheme);
// The script API's URL opening.
bool OpenURLInSystem(const std::string& url);

// The cloud client's open-URL handling (URL, source application).
typedef void (*CloudOpenUrlHook)(const std::string& url, const std::string& sourceApplication);
void SetCloudOpenUrlHook(CloudOpenUrlHook hook);
// An URL the system opened the application with: handed to the hook (missing
// texts as empty ones); without a hook it is not handled and false is answered.
bool ApplicationOpenURL(const char* url, const char* sourceApplication);
