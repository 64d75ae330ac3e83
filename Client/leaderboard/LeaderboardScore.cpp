/*
 * Implements Score and Result as plain values whose data sits in a separately allocated Fields.
 * Each constructor here allocates one and copying duplicates it, so two objects never share data
 * and the accessors need no null check. toJSON and fromJSON form a pair for storing a score as
 * text; the service's own form of a score is different and is handled elsewhere.
 */
#include "Client/leaderboard/Leaderboard.h"

#include <stdexcept>

#include "Quillon/source/util/JSON.h"

namespace svc {

// Each constructor starts from these defaults and then fills in what it was given.
struct Leaderboard::Score::Fields
{
    std::map<std::string, std::string> properties;
    std::string level;
    std::string accountId;
    // Negative means that no points were set, since zero is a real score.
    int64_t points = -1;
};

Leaderboard::Score::Score() : m_fields(std::make_unique<Fields>()) {}

Leaderboard::Score::Score(const std::string& level) : Score()
{
    m_fields->level = level;
}

Leaderboard::Score::Score(const std::string& level, const std::string& accountId) : Score(level)
{
    m_fields->accountId = accountId;
}

// Copies the fields, not the pointer, so a property set on the copy does not show in the original.
Leaderboard::Score::Score(const Score& other) : m_fields(std::make_unique<Fields>(*other.m_fields)) {}

Leaderboard::Score& Leaderboard::Score::operator=(const Score& other)
{
    *m_fields = *other.m_fields;
    return *this;
}

Leaderboard::Score::~Score() = default;

const std::string& Leaderboard::Score::getLevel() const
{
    return m_fields->level;
}

const std::string& Leaderboard::Score::getAccountId() const
{
    return m_fields->accountId;
}

int64_t Leaderboard::Score::getPoints() const
{
    return m_fields->points;
}

void Leaderboard::Score::setPoints(int64_t points)
{
    m_fields->points = points;
}

void Leaderboard::Score::setProperty(const std::string& key, const std::string& value)
{
    m_fields->properties[key] = value;
}

bool Leaderboard::Score::hasProperty(const std::string& key) const
{
    return m_fields->properties.count(key) != 0;
}

// A missing key gives a reference to a shared empty string, so the result can be bound without a
// check; hasProperty tells a missing property from an empty one. A found reference must not be
// kept beyond the score.
const std::string& Leaderboard::Score::getProperty(const std::string& key) const
{
    static const std::string none;
    const auto found = m_fields->properties.find(key);
    return found == m_fields->properties.end() ? none : found->second;
}

const std::map<std::string, std::string>& Leaderboard::Score::getProperties() const
{
    return m_fields->properties;
}

// This and the other comparisons look at points alone, so scores of different levels or accounts
// are equal at 5 points each. They suit ranking, not finding a particular score.
bool Leaderboard::Score::operator==(const Score& other) const
{
    return getPoints() == other.getPoints();
}

bool Leaderboard::Score::operator!=(const Score& other) const
{
    return getPoints() != other.getPoints();
}

bool Leaderboard::Score::operator<(const Score& other) const
{
    return getPoints() < other.getPoints();
}

bool Leaderboard::Score::operator<=(const Score& other) const
{
    return getPoints() <= other.getPoints();
}

bool Leaderboard::Score::operator>(const Score& other) const
{
    return getPoints() > other.getPoints();
}

bool Leaderboard::Score::operator>=(const Score& other) const
{
    return getPoints() >= other.getPoints();
}

std::string Leaderboard::Score::toJSON() const
{
    util::JSON json;
    json["accountId"] = m_fields->accountId;
    json["level"] = m_fields->level;
    json["points"] = m_fields->points;
    util::JSON& properties = json["properties"];
    // Set to an object first, so that a score without properties is written with {}; fromJSON asks
    // for an object there.
    properties = util::JSON::Members();
    for (const auto& property : m_fields->properties)
        properties[property.first] = property.second;
    return json.toString(false);
}

// Needs the members that toJSON writes and throws if one is missing or the text does not parse.
// One bad score thus makes a whole scores file unreadable.
Leaderboard::Score Leaderboard::Score::fromJSON(const std::string& text)
{
    util::JSON json;
    json.parse(text);
    Score score(json.getString("level"), json.getString("accountId"));
    // Points come from the server: a fraction or a number past the 64-bit range is no score.
    const int64_t points = json.getLong("points");
    // Compares both readings as doubles: 1200 agrees with 1200.0, but no whole number equals 2.5,
    // so that is refused.
    if (static_cast<double>(points) != json.getDouble("points"))
        throw std::range_error("Leaderboard::Score::fromJSON: 'points' is not a whole number in range.");
    score.setPoints(points);
    for (const auto& property : json.getObject("properties"))
        score.setProperty(property.first, property.second.getString());
    return score;
}

// A rank of -1 means that none is known.
struct Leaderboard::Result::Fields
{
    Score score;
    int64_t rank = -1;
};

Leaderboard::Result::Result() : m_fields(std::make_unique<Fields>()) {}

// Takes its own copy of the score, so later changes to the caller's leave the result alone.
Leaderboard::Result::Result(int64_t rank, const Score& score) : Result()
{
    m_fields->score = score;
    m_fields->rank = rank;
}

Leaderboard::Result::Result(const Result& other) : m_fields(std::make_unique<Fields>(*other.m_fields)) {}

Leaderboard::Result& Leaderboard::Result::operator=(const Result& other)
{
    *m_fields = *other.m_fields;
    return *this;
}

Leaderboard::Result::~Result() = default;

int64_t Leaderboard::Result::getRank() const
{
    return m_fields->rank;
}

const Leaderboard::Score& Leaderboard::Result::getScore() const
{
    return m_fields->score;
}

}
