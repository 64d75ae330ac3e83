#pragma once
// Web pages' images go through the engine's own PNG and JPEG decoders, with
// their decode budget: the shell installs them at start.

// Makes them the page layer's image decoder (Platform/WebPage/PageImageDecoder.h).
void InstallPageImageDecoder();
