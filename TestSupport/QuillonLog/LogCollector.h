/*
 * Registers itself as a log listener for its lifetime and keeps a copy of each record for a test
 * to search. Writers and readers share the list under one mutex. The searches work on a copy taken
 * by records(), so logging can go on while a test looks through it.
 */
#pragma once
// Collects the client framework's log records, from any thread, while an
// instance lives.

#include <mutex>
#include <string>
#include <vector>

#include "Quillon/source/lang/Log.h"

namespace testsupport {

struct LoggedRecord
{
    std::string tag;
    std::string function;
    lang::log::Level level;
    std::string message;
};

class LogCollector : public lang::log::Listener
{
public:
    // The members are ready before this body runs, so a record that arrives at once finds a
    // working mutex and list.
    LogCollector() { lang::log::addListener(this); }
    // Removal comes before the members are destroyed, which happens after this body.
    ~LogCollector() override { lang::log::removeListener(this); }
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    void onLog(const lang::log::Record& record) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back({record.tag, record.function, record.level, record.message});
    }

    std::vector<LoggedRecord> records() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }

    // Every message joined by line feeds, for searching.
    std::string allText() const
    {
        std::string text;
        // The lock is taken inside records(). Holding it here as well would deadlock, as
        // std::mutex is not recursive.
        for (const LoggedRecord& record : records())
            text += record.message + "\n";
        return text;
    }

    // The search covers the joined text, so a part with a line feed can match across two messages;
    // recordsWith looks at each message alone.
    bool contains(const std::string& part) const { return allText().find(part) != std::string::npos; }

    // The records whose message holds `part`.
    std::vector<LoggedRecord> recordsWith(const std::string& part) const
    {
        std::vector<LoggedRecord> found;
        for (const LoggedRecord& record : records())
            if (record.message.find(part) != std::string::npos)
                found.push_back(record);
        return found;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.clear();
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    std::vector<LoggedRecord> m_records;
};

}
