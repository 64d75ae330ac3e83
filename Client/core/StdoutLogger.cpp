/*
 * Writes framework log records to standard output for as long as the object exists, choosing the
 * line's form by whether the record has a source file and a tag.
 */
#include "Client/core/StdoutLogger.h"

#include <cstdio>

namespace framework {

StdoutLogger::StdoutLogger()
{
    lang::log::addListener(this);
}

StdoutLogger::~StdoutLogger()
{
    lang::log::removeListener(this);
}

void StdoutLogger::onLog(const lang::log::Record& record)
{
    const char* level = lang::log::levelName(record.level);
    // The message is passed as an argument, never as the format, so percent signs in it print
    // unchanged.
    if (record.file == nullptr)
        std::printf("%s%s%s", "", record.message.c_str(), "");
    else if (!record.tag.empty())
        std::printf("%s[%s] (%s): %s\n%s", "", level, record.tag.c_str(), record.message.c_str(), "");
    else
        std::printf("%s[%s]: %s\n%s", "", level, record.message.c_str(), "");
}

}
