#pragma once
// Splits a run of top-level JSON objects ({...} {...}, separated by nothing or
// whitespace) into the objects' texts, kept byte for byte. Braces inside
// strings and escaped quotes do not count. Text without any "}" left gives no
// more objects; anything else between objects, or an object left open, throws
// svc::Exception (code -2).

#include <string>
#include <vector>

namespace svc {

std::vector<std::string> splitJsonObjectRun(const std::string& text);

}
