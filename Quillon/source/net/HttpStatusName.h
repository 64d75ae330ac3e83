#pragma once

#include <string>

namespace net {

// "404 Not Found" for the 40 codes of HTTP/1.1 that have a text, else
// "Unidentified HttpStatusCode".
std::string httpStatusName(int code);

}
