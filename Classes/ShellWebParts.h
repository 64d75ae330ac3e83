#pragma once
// Installs the shell's web parts at start-up: pages are drawn with their images through the
// engine's decoders, their scripts run in the page-script layer, web views fetch what they load,
// and the page layers' lines (a page's console among them) go to the engine's log.

void InstallShellWebParts();
