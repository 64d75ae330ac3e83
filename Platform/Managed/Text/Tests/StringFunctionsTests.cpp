/*
 * Checks the string and character functions: literals, searching, slicing, splitting, editing,
 * comparing and classifying. Most tests call the C++ functions directly, with S building managed
 * strings and U turning results back into UTF-8 for comparison. The last test registers the
 * library and calls the same functions by name through Invoke, as a caller knowing only the
 * metadata would.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Char.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Text/TextLibrary.h"
#include "Platform/Managed/Text/Tests/TextTestHelpers.h"

using namespace managed;

using namespace texttest;

namespace stringtest {

// Puts each part in brackets so that empty entries and the number of parts show in one string:
// "a", "" and "c" give "[a][][c]", and an array without elements gives "".
std::string Joined(const Ref<StringArray>& parts) {
    std::string out;
    for (const Ref<String>& part : *parts) out += "[" + U(part) + "]";
    return out;
}

}  // namespace stringtest
using namespace stringtest;

TEST(StringFunctionsTest, LiteralsAreMadeOnceAndConcatenate) {
    // Both calls must run the same MANAGED_STR expression, since the test is about one literal
    // being evaluated repeatedly; the lambda provides that.
    auto make = [] { return MANAGED_STR("caf\xc3\xa9"); };
    EXPECT_EQ(make().Get(), make().Get()) << "one object per literal";
    // Length counts UTF-16 units: the accented letter takes two bytes in the source but one unit
    // here.
    EXPECT_EQ(make()->get_Length(), 4);
    EXPECT_EQ(U(make() + S("!")), "caf\xc3\xa9!");
    EXPECT_EQ(U(Concat(nullptr, nullptr)), "") << "null concatenates as empty";
    EXPECT_EQ(U(Concat(S("a"), nullptr, S("c"))), "ac");
    EXPECT_TRUE(IsNullOrEmpty(nullptr));
    EXPECT_TRUE(IsNullOrEmpty(S("")));
    EXPECT_FALSE(IsNullOrEmpty(S(" ")));
}

TEST(StringFunctionsTest, SearchAndSlice) {
    // The text has 14 characters, with commas at 3, 7 and 8 and "three" starting at 9; the indexes
    // below follow from that.
    Ref<String> text = S("one,two,,three");
    EXPECT_EQ(U(Substring(text, 4)), "two,,three");
    EXPECT_EQ(U(Substring(text, 4, 3)), "two");
    EXPECT_EQ(U(Substring(text, 14)), "") << "start at the length is allowed";
    EXPECT_EQ(IndexOf(text, u','), 3);
    EXPECT_EQ(IndexOf(text, u',', 4), 7);
    EXPECT_EQ(IndexOf(text, S("three")), 9);
    // An empty search string is found at once, at the start.
    EXPECT_EQ(IndexOf(text, S("")), 0);
    EXPECT_EQ(IndexOf(text, S("four")), -1);
    EXPECT_EQ(LastIndexOf(text, u','), 8);
    EXPECT_EQ(LastIndexOf(text, S("t")), 9);
    // "x" does not occur; the "w" of "two" is at 5.
    EXPECT_EQ(IndexOfAny(text, ToCharArray(S("wx"))), 5);
    EXPECT_TRUE(Contains(text, S(",,")));
    EXPECT_TRUE(StartsWith(text, S("one")));
    EXPECT_FALSE(StartsWith(text, S("One"))) << "ordinal";
    EXPECT_TRUE(EndsWith(text, S("three")));
    // A suffix longer than the text must be turned down before any characters are compared.
    EXPECT_FALSE(EndsWith(S("e"), S("three")));

    EXPECT_MANAGED_THROW(Substring(text, 15), ArgumentOutOfRangeException);
    // 10 + 5 = 15 is one past the end; the count is not shortened to fit.
    EXPECT_MANAGED_THROW(Substring(text, 10, 5), ArgumentOutOfRangeException);
    EXPECT_MANAGED_THROW(Substring(text, -1, 1), ArgumentOutOfRangeException);
    // A null search string is an argument fault. A null text acts like a call on a null object and
    // gives NullReferenceException instead.
    EXPECT_MANAGED_THROW(IndexOf(text, Ref<String>()), ArgumentNullException);
    EXPECT_MANAGED_THROW(Contains(nullptr, S("a")), NullReferenceException);
}

TEST(StringFunctionsTest, SplitWithAndWithoutEmptyEntries) {
    struct Case {
        const char* text;
        // A set of single characters, each of which separates by itself.
        std::u16string separators;
        StringSplitOptions options;
        const char* parts;
    };
    // A separator at either end yields an empty entry there, so ",a;b," has four parts. Empty text
    // yields one empty part, or no parts at all when empty entries are removed.
    const Case cases[] = {
        {"a,b,,c", u",", StringSplitOptions::None, "[a][b][][c]"},
        {"a,b,,c", u",", StringSplitOptions::RemoveEmptyEntries, "[a][b][c]"},
        {",a;b,", u",;", StringSplitOptions::None, "[][a][b][]"},
        {"", u",", StringSplitOptions::None, "[]"},
        {"", u",", StringSplitOptions::RemoveEmptyEntries, ""},
        {"a b\tc", u"", StringSplitOptions::None, "[a][b][c]"},  // no separators: white space
        {"abc", u",", StringSplitOptions::None, "[abc]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Joined(Split(S(c.text), c.separators, c.options)), c.parts) << c.text;

    Ref<StringArray> separators = StringArray::New(2);
    separators->Data()[0] = S("::");
    separators->Data()[1] = S(":");
    // The run ":::" is taken as "::" followed by ":", which leaves one empty entry between c and
    // d.
    EXPECT_EQ(Joined(Split(S("a::b:c:::d"), separators, StringSplitOptions::None)), "[a][b][c][][d]");
    EXPECT_EQ(Joined(Split(S("a::b:c:::d"), separators, StringSplitOptions::RemoveEmptyEntries)), "[a][b][c][d]");
}

TEST(StringFunctionsTest, ReplaceTrimPadCaseJoin) {
    EXPECT_EQ(U(Replace(S("a-b-c"), u'-', u'+')), "a+b+c");
    // The first two letters become "b" and the search resumes after them, leaving a single "a"
    // that cannot match.
    EXPECT_EQ(U(Replace(S("aaa"), S("aa"), S("b"))), "ba") << "left to right, no overlap";
    EXPECT_EQ(U(Replace(S("a.b.c"), S("."), nullptr)), "abc") << "null removes";
    EXPECT_MANAGED_THROW(Replace(S("abc"), S(""), S("x")), ArgumentException);
    EXPECT_EQ(U(Insert(S("ac"), 1, S("b"))), "abc");
    EXPECT_EQ(U(Remove(S("abcdef"), 2)), "ab");
    EXPECT_EQ(U(Remove(S("abcdef"), 1, 2)), "adef");

    // The input mixes a tab, a no-break space and line ends, all of which are trimmed.
    EXPECT_EQ(U(Trim(S(" \t\u00a0x y\r\n"))), "x y") << "white space includes no-break space";
    EXPECT_EQ(U(Trim(S("--x--"), ToCharArray(S("-")))), "x");
    EXPECT_EQ(U(TrimStart(S("  x  "))), "x  ");
    EXPECT_EQ(U(TrimEnd(S("  x  "))), "  x");
    EXPECT_EQ(U(Trim(S("   "))), "");

    // The literal is split after \x9f because a hex escape takes in every hex digit that follows,
    // and "e" is one. The sharp s stays as it is: its full upper case is two letters, which a
    // one-to-one mapping cannot produce.
    EXPECT_EQ(U(ToUpper(S("stra\xc3\x9f" "e \xc3\xa9t\xc3\xa9"))), "STRA\xc3\x9f" "E \xc3\x89T\xc3\x89")
        << "invariant simple case mapping";
    EXPECT_EQ(U(ToLower(S("ABC \xce\x91"))), "abc \xce\xb1");

    EXPECT_EQ(U(PadLeft(S("7"), 3, u'0')), "007");
    EXPECT_EQ(U(PadRight(S("ab"), 4)), "ab  ");
    // A width below the length returns the text uncut; only a negative width is an error.
    EXPECT_EQ(U(PadLeft(S("abcd"), 2)), "abcd");
    EXPECT_MANAGED_THROW(PadLeft(S("a"), -1), ArgumentOutOfRangeException);

    // Element 1 is left unset and stays null, which Join must accept.
    Ref<StringArray> parts = StringArray::New(3);
    parts->Data()[0] = S("a");
    parts->Data()[2] = S("c");
    EXPECT_EQ(U(Join(S(", "), parts)), "a, , c") << "null elements join as empty";
}

TEST(StringFunctionsTest, ComparisonsOrdinalAndCulture) {
    EXPECT_TRUE(StringEquals(S("abc"), S("abc")));
    EXPECT_FALSE(StringEquals(S("abc"), S("ABC")));
    EXPECT_TRUE(StringEquals(S("abc"), S("ABC"), StringComparison::OrdinalIgnoreCase));
    EXPECT_TRUE(StringEquals(nullptr, nullptr));
    EXPECT_FALSE(StringEquals(S(""), nullptr)) << "null is not the empty string";
    // "B" is 66 and "a" is 97, so upper case sorts first here, the reverse of the culture
    // comparison below.
    EXPECT_LT(CompareOrdinal(S("B"), S("a")), 0) << "ordinal: code units";
    // Null sorts before everything, even the empty string.
    EXPECT_LT(CompareOrdinal(nullptr, S("")), 0);
    EXPECT_EQ(S("abc")->GetHashCode(), S("abc")->GetHashCode());

    EXPECT_LT(Compare(S("a"), S("B")), 0) << "culture: letters before case";
    EXPECT_LT(Compare(S("apple"), S("Banana")), 0);
    EXPECT_LT(Compare(S("a"), S("A")), 0) << "lower case first among equal letters";
    EXPECT_EQ(Compare(S("abc"), S("ABC"), true), 0);
    EXPECT_EQ(Compare(S("x"), S("x")), 0);
    EXPECT_GT(Compare(S("b"), nullptr), 0);
}

TEST(StringFunctionsTest, CharacterCategories) {
    struct Case {
        char16_t c;
        bool letter, digit, space, upper, lower;
    };
    const Case cases[] = {
        {u'a', true, false, false, false, true},
        {u'Z', true, false, false, true, false},
        {u'5', false, true, false, false, false},
        {u'\u0663', false, true, false, false, false},  // Arabic-Indic three
        {u'\uff15', false, true, false, false, false},  // full-width five
        {u'\u00e9', true, false, false, false, true},
        {u'\u0416', true, false, false, true, false},   // Cyrillic Zhe
        {u'\u4e2d', true, false, false, false, false},
        {u' ', false, false, true, false, false},
        {u'\u2003', false, false, true, false, false},  // em space
        {u'\u3000', false, false, true, false, false},
        {u'_', false, false, false, false, false},
        {u'\xd800', false, false, false, false, false},  // lone surrogate
    };
    for (const Case& c : cases) {
        // The failed checks would show only true or false; the trace adds the code of the
        // character concerned.
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(Char::IsLetter(c.c), c.letter);
        EXPECT_EQ(Char::IsDigit(c.c), c.digit);
        EXPECT_EQ(Char::IsWhiteSpace(c.c), c.space);
        EXPECT_EQ(Char::IsUpper(c.c), c.upper);
        EXPECT_EQ(Char::IsLower(c.c), c.lower);
        EXPECT_EQ(Char::IsLetterOrDigit(c.c), c.letter || c.digit);
    }
    EXPECT_EQ(Char::ToUpper(u'\u00e9'), u'\u00c9');
    EXPECT_EQ(Char::ToLower(u'\u0416'), u'\u0436');
}

TEST(StringFunctionsTest, RegisteredOnSystemStringAndCallableByName) {
    RegisterTextLibrary();
    Class* string = GetCorlibImage()->FindClass("System", "String");
    ASSERT_NE(string, nullptr);
    const Method* substring = string->FindMethod("Substring", 2);
    ASSERT_NE(substring, nullptr);
    // In C++ the text is the first parameter, but by name Substring is an instance method: the
    // text becomes Invoke's target and only start and length count as parameters.
    EXPECT_FALSE(substring->IsStatic());
    Ref<String> text = S("hello");
    int32_t start = 1, length = 3;
    // Value arguments are passed by address, so changing start later changes the next call without
    // rebuilding the array.
    void* arguments[] = {&start, &length};
    Ref<Exception> exception;
    Ref<Object> result = Invoke(substring, text.Get(), arguments, &exception);
    ASSERT_TRUE(exception.IsNull());
    EXPECT_EQ(U(Cast<String>(result)), "ell");

    start = 9;
    // 9 lies beyond the five characters. The fault is reported through the exception output
    // instead of being thrown as a C++ exception.
    Invoke(substring, text.Get(), arguments, &exception);
    ASSERT_FALSE(exception.IsNull());
    EXPECT_TRUE(exception->IsInstanceOf(ArgumentOutOfRangeException::StaticClass()));

    const Method* isNullOrEmpty = string->FindMethod("IsNullOrEmpty");
    ASSERT_NE(isNullOrEmpty, nullptr);
    EXPECT_TRUE(isNullOrEmpty->IsStatic());
    // The null element is itself the argument, a null string reference, not a missing argument.
    void* nullArgument[] = {nullptr};
    EXPECT_TRUE(Unbox<bool>(Invoke(isNullOrEmpty, nullptr, nullArgument, &exception).Get()));

    EXPECT_NE(GetCorlibImage()->FindClass("System", "Char")->FindMethod("IsWhiteSpace"), nullptr);
    EXPECT_NE(GetCorlibImage()->FindClass("System", "StringSplitOptions"), nullptr);
}
