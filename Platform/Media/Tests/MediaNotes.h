#pragma once
// The media layer's notes (which library decodes) collected while one lives; one at a time.

#include <string>
#include <vector>

#include "Platform/Media/MediaLog.h"

class MediaNotes
{
public:
    MediaNotes()
    {
        Collected().clear();
        media::SetMediaNoteSink(&Collect);
    }
    ~MediaNotes() { media::SetMediaNoteSink(nullptr); }
    MediaNotes(const MediaNotes&) = delete;
    MediaNotes& operator=(const MediaNotes&) = delete;

    const std::vector<std::string>& Lines() const { return Collected(); }

private:
    static std::vector<std::string>& Collected()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Collect(const char* line) { Collected().push_back(line); }
};
