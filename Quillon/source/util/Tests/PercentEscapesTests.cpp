#include <gtest/gtest.h>

#include <string>

#include "Quillon/source/util/PercentEscapes.h"

namespace {

TEST(PercentEscapes, DecodesToUTF8OrFailsLeavingTheOutputAlone)
{
    struct Case
    {
        const char* text;
        bool decodes;
        const char* decoded;
    };
    const Case cases[] = {
        {"x%20y", true, "x y"},
        {"%41%7a", true, "Az"},
        {"%C3%A9t%C3%A9", true, "\xC3\xA9t\xC3\xA9"},
        {"plain", true, "plain"},
        {"", true, ""},
        {"a%4", false, ""},           // cut short
        {"a%", false, ""},
        {"%G1", false, ""},           // not a hex digit
        {"%C3", false, ""},           // a lead byte alone
        {"%C0%AF", false, ""},        // overlong
        {"%ED%A0%80", false, ""},     // a surrogate
        {"%F4%90%80%80", false, ""},  // past U+10FFFF
        {"%FF", false, ""},
    };
    for (const Case& c : cases)
    {
        std::string out = "before";
        EXPECT_EQ(util::removePercentEscapes(c.text, out), c.decodes) << c.text;
        EXPECT_EQ(out, c.decodes ? c.decoded : "before") << c.text;
    }
}

}
