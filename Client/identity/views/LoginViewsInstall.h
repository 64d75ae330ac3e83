#pragma once
// Makes the login side and the age query service use these views: installs
// the factories of the login views' controller and of the age query dialog.
// Main thread.

namespace svc {

void installLoginViews();

}
