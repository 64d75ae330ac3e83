#pragma once
// The errors a page load fails with: the URL error domain's codes, as a
// browser reports them, and the frame-load error of a navigation its page
// refused.

namespace webpage
{
extern const char* const kURLErrorDomain;
extern const char* const kFrameLoadErrorDomain;

constexpr int kErrorCancelled = -999;
constexpr int kErrorTimedOut = -1001;
constexpr int kErrorUnsupportedURL = -1002;
constexpr int kErrorCannotFindHost = -1003;
constexpr int kErrorCannotConnectToHost = -1004;
constexpr int kErrorNetworkConnectionLost = -1005;
constexpr int kErrorTooManyRedirects = -1007;
constexpr int kErrorNotConnectedToInternet = -1009;
constexpr int kErrorFileDoesNotExist = -1100;
constexpr int kErrorNoPermissionsToReadFile = -1102;
constexpr int kErrorDataLengthExceedsMaximum = -1103;
constexpr int kErrorSecureConnectionFailed = -1200;
// A navigation of the frame that its delegate refused ended the load.
constexpr int kErrorFrameLoadInterrupted = 102;
}  // namespace webpage
