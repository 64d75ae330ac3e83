#pragma once
// Readers of the "ads" service's answers, which come from outside: each gives
// what it could read and throws nothing but the documented errors.

#include <map>
#include <string>

namespace svc {
namespace ads {

// The members of an ad answer, which must be a JSON object: strings as they
// are, any other member as its compact JSON text. Throws util::JSON's errors
// for a text that is not JSON and svc::Exception for one that is no object.
std::map<std::string, std::string> readAdAnswer(const std::string& body);

// The voucher id of a tracking answer: the string "id" of its object member
// "voucher"; "" for "OK", for text that is not JSON and for any other form.
std::string readVoucherId(const std::string& body);

}
}
