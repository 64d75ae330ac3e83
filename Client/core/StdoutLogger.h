#pragma once
// A log listener that prints every framework log record to standard output,
// one printf per record: "[LEVEL] (tag): message\n", "[LEVEL]: message\n"
// without a tag, and the bare message without a line end for a record without
// a source file. It registers itself on construction and leaves on destruction.

#include "Quillon/source/lang/Log.h"

namespace framework {

class StdoutLogger : public lang::log::Listener
{
public:
    StdoutLogger();
    ~StdoutLogger() override;
    StdoutLogger(const StdoutLogger&) = delete;
    StdoutLogger& operator=(const StdoutLogger&) = delete;

    void onLog(const lang::log::Record& record) override;
};

}
