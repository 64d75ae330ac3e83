#pragma once

#include <string>

namespace pf {

// The identifier of this installation: a UUID made on first demand and kept in
// the registry under "quillon"/"installationID". A value of another type there
// is replaced. Registry and JSON failures pass through.
std::string getInstallationID();

}
