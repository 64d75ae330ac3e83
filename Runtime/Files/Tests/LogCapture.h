/*
 * Gathers messages in one static list: the constructor empties it and installs the callback, and
 * the destructor sets a null callback but keeps the list.
 */
#pragma once
// Collects the engine log messages raised while an instance lives.

#include <string>
#include <vector>

#include "Runtime/Core/Log.h"

class FilesLogCapture
{
public:
    FilesLogCapture()
    {
        Messages().clear();
        SetLogCallback(&FilesLogCapture::Collect, true);
    }
    ~FilesLogCapture() { SetLogCallback(nullptr, false); }

    const std::vector<std::string>& GetMessages() const { return Messages(); }

private:
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    // Has no instance to write to, hence the static list.
    static void Collect(const std::string& message, const std::string&, int) { Messages().push_back(message); }
};
