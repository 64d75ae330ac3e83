#pragma once
// Opening URLs through the system and asking whether another program is
// installed. Web addresses alone are opened: a URL of any other scheme, which
// could start an arbitrary program, is refused. The system's handler program
// is started directly, never through a shell; without a window system the URL
// is only recorded (uikit::URLOpener). Any thread.

#include <string>

#include "Quillon/source/lang/Ptr.h"

namespace pf {

class Launcher : public lang::Object
{
public:
    class LauncherImpl;

    Launcher();
    ~Launcher() override;

    // False for a URL that is not http or https, or when no handler started.
    bool openURL(const std::string& url);
    // Whether the system has a handler for the program's URL scheme: the
    // program, "-" and the variant when there is one, then "://open".
    bool canOpenProgram(const std::string& program, const std::string& variant);
    // Whether URLs reach a desktop's handler (else they are only recorded).
    static bool hasWindowSystem();

private:
    lang::Ptr<LauncherImpl> m_impl;
};

}
