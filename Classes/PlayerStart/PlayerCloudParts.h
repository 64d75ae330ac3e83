#pragma once
// What the player program installs of the cloud client: the login and registration views and the
// age query dialog that the client's login side shows, and the cloud client's open-URL handling
// behind the application's open-URL entry (ApplicationOpenURL), and the outside networks' classes
// when the bundle asks for them. Main thread, once per process; further calls do nothing.

void InstallPlayerCloudParts();

// The outside ad networks' and app-tracking packages' classes, which exist here only as fakes of
// our own, are registered only when the bundle's "Zelvo_OutsideNetworks" is true.
void InstallOutsideNetworkClasses();
