#pragma once
// One easy handle's transfer run to its end, as curl_easy_perform runs it, but through a multi
// handle that the program's end of exchanges (setExchangesEnded) wakes: a transfer waiting for a
// silent server then ends at once instead of at libcurl's next progress call, up to a second later.

#include <curl/curl.h>

namespace net {

// The transfer's result; CURLE_ABORTED_BY_CALLBACK when the exchanges were ended during it.
CURLcode runTransfer(CURLM* multi, CURL* handle);
// Wakes every transfer under way, so that each sees the exchanges were ended.
void wakeTransfers();

}
