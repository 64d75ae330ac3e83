#pragma once
// The (key, value) lists from which callers build form bodies.

#include <string>
#include <utility>
#include <vector>

#include "Quillon/source/util/JSON.h"

namespace svc {

using FormParams = std::vector<std::pair<std::string, std::string>>;

// Appends the pair, also when the key is already present.
void appendFormParam(FormParams& params, const std::string& key, const std::string& value);
// Gives every pair with the key the value; appends the pair when none has it.
void setFormParam(FormParams& params, const std::string& key, const std::string& value);
// One String member per pair; a later pair of the same key wins.
util::JSON toJsonObject(const FormParams& params);

}
