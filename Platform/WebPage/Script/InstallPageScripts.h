#pragma once
// Makes the page-script layer run the scripts of every page view and web
// view made from now on (the shell does this at start): their pages then run
// their own scripts and the native bridges' calls.

namespace webpage
{
void InstallPageScripts();
}  // namespace webpage
