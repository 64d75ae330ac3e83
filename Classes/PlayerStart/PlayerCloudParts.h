#pragma once
// What the player program installs of the cloud client: the login and registration views and the
// age query dialog that the client's login side shows, and the cloud client's open-URL handling
// behind the application's open-URL entry (ApplicationOpenURL). Main thread, once per process;
// further calls do nothing.

void InstallPlayerCloudParts();
