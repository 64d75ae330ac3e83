/*
 * Decides from a page's doctype whether the page is to be laid out in quirks mode. IsQuirksMode
 * goes from the broadest test to the narrowest: a missing or foreign doctype, a few whole
 * identifiers, a table of public identifier prefixes, and last the prefixes that count only
 * without a system identifier. Identifiers are lowered once and compared with tables written in
 * lower case, so a new entry must be lower case too or it will never match.
 */
#include "Platform/WebPage/DocumentMode.h"

#include <algorithm>
#include <cctype>

namespace webpage
{
namespace documentmode_detail
{
// Public identifiers that start with one of these ask for quirks mode (compared without case).
const char* const kQuirkyPublicPrefixes[] = {
    "+//silmaril//dtd html pro v0r11 19970101//",
    "-//as//dtd html 3.0 aswedit + extensions//",
    "-//advasoft ltd//dtd html 3.0 aswedit + extensions//",
    "-//ietf//dtd html 2.0 level 1//",
    "-//ietf//dtd html 2.0 level 2//",
    "-//ietf//dtd html 2.0 strict level 1//",
    "-//ietf//dtd html 2.0 strict level 2//",
    "-//ietf//dtd html 2.0 strict//",
    "-//ietf//dtd html 2.0//",
    "-//ietf//dtd html 2.1e//",
    "-//ietf//dtd html 3.0//",
    "-//ietf//dtd html 3.2 final//",
    "-//ietf//dtd html 3.2//",
    "-//ietf//dtd html 3//",
    "-//ietf//dtd html level 0//",
    "-//ietf//dtd html level 1//",
    "-//ietf//dtd html level 2//",
    "-//ietf//dtd html level 3//",
    "-//ietf//dtd html strict level 0//",
    "-//ietf//dtd html strict level 1//",
    "-//ietf//dtd html strict level 2//",
    "-//ietf//dtd html strict level 3//",
    "-//ietf//dtd html strict//",
    "-//ietf//dtd html//",
    "-//metrius//dtd metrius presentational//",
    "-//microsoft//dtd internet explorer 2.0 html strict//",
    "-//microsoft//dtd internet explorer 2.0 html//",
    "-//microsoft//dtd internet explorer 2.0 tables//",
    "-//microsoft//dtd internet explorer 3.0 html strict//",
    "-//microsoft//dtd internet explorer 3.0 html//",
    "-//microsoft//dtd internet explorer 3.0 tables//",
    "-//netscape comm. corp.//dtd html//",
    "-//netscape comm. corp.//dtd strict html//",
    "-//o'reilly and associates//dtd html 2.0//",
    "-//o'reilly and associates//dtd html extended 1.0//",
    "-//o'reilly and associates//dtd html extended relaxed 1.0//",
    "-//sq//dtd html 2.0 hotmetal + extensions//",
    "-//softquad software//dtd hotmetal pro 6.0::19990601::extensions to html 4.0//",
    "-//softquad//dtd hotmetal pro 4.0::19971010::extensions to html 4.0//",
    "-//spyglass//dtd html 2.0 extended//",
    "-//sun microsystems corp.//dtd hotjava html//",
    "-//sun microsystems corp.//dtd hotjava strict html//",
    "-//w3c//dtd html 3 1995-03-24//",
    "-//w3c//dtd html 3.2 draft//",
    "-//w3c//dtd html 3.2 final//",
    "-//w3c//dtd html 3.2//",
    "-//w3c//dtd html 3.2s draft//",
    "-//w3c//dtd html 4.0 frameset//",
    "-//w3c//dtd html 4.0 transitional//",
    "-//w3c//dtd html experimental 19960712//",
    "-//w3c//dtd html experimental 970421//",
    "-//w3c//dtd w3 html//",
    "-//w3o//dtd w3 html 3.0//",
    "-//webtechs//dtd mozilla html 2.0//",
    "-//webtechs//dtd mozilla html//",
};

// Quirky only when the doctype names no system identifier.
const char* const kQuirkyWithoutSystemId[] = {"-//w3c//dtd html 4.01 frameset//", "-//w3c//dtd html 4.01 transitional//"};

// Works on its own copy, so the caller's text stays as it is. The lambda takes unsigned char
// because tolower is undefined for negative values, which bytes above 127 would be where char is
// signed.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace documentmode_detail

using namespace documentmode_detail;

bool IsQuirksMode(bool hasDoctype, const std::string& name, const std::string& publicId, const std::string& systemId)
{
    // A doctype name other than html, in whatever case, counts the same as no doctype.
    if (!hasDoctype || Lower(name) != "html")
        return true;
    const std::string id = Lower(publicId);
    // These must match as a whole: a public identifier of just "html" is quirky, but one that
    // merely starts with it is not.
    if (id == "-//w3o//dtd w3 html strict 3.0//en//" || id == "-/w3c/dtd html 4.0 transitional/en" || id == "html" ||
        Lower(systemId) == "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd")
        return true;
    const auto startsId = [&](const char* prefix) { return StartsWith(id, prefix); };
    if (std::any_of(std::begin(kQuirkyPublicPrefixes), std::end(kQuirkyPublicPrefixes), startsId))
        return true;
    // "-//W3C//DTD HTML 4.01 Transitional//EN" is quirky alone and not with a system identifier,
    // whereas the 4.0 Transitional one has already returned true above either way. An empty public
    // identifier starts with none of the prefixes, so a plain html doctype ends here with false.
    return systemId.empty() && std::any_of(std::begin(kQuirkyWithoutSystemId), std::end(kQuirkyWithoutSystemId), startsId);
}
}  // namespace webpage
