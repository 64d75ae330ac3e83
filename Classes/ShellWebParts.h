#pragma once
// Installs the shell's web parts at start-up: pages' scripts run in the page-script layer, web
// views fetch what they load, and the page layers' lines (a page's console among them) go to the
// engine's log.

void InstallShellWebParts();
