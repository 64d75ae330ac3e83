/*
 * Feeds short declarations to the parser and checks the structure it builds, or the message it
 * stops with. Well-formed texts are read through the fields of Declaration: classes with their
 * constructors, methods, slots and operations. Malformed ones go through ErrorOf, which turns the
 * thrown DeclarationError into a string to compare. The last test carries parsed declarations on
 * into the script emitter and checks its error and its source text.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/BindingGenerator/DeclarationParser.h"
#include "tools/BindingGenerator/ScriptEmitter.h"

namespace {

using bindgen::DeclarationError;
using bindgen::Kind;
using bindgen::ParseDeclaration;

// The message a malformed declaration stops with.
std::string ErrorOf(const std::string& text) {
    // Each text is parsed under the same file name, so expected messages can begin with a fixed
    // path. A text that parses yields "no error", which matches none of the expected messages and
    // so fails the caller's check.
    try {
        ParseDeclaration(text, "Bindings/declarations/Bad.decl");
    } catch (const DeclarationError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

TEST(DeclarationParser, ReadsEveryClauseOfAClass)
{
    bindgen::Declaration declaration = ParseDeclaration(R"(# a comment
uses svc::Other Other from OtherFile
class Sample_Record        # trailing comment
  native svc::Sample::Record
  include Client/core/Sample.h
  proxy Sample/Record
  new ()
  new _copy (ref svc::Sample::Record other)
  delete
  field name string
  field count int32
  method find (string key, enum svc::Sample::Mode mode) -> borrowed svc::Other as lookup
  method text () -> string calls getText()
  function Sample_version_get () -> reference svc::Sample::Record calls svc::sampleVersion
end
)",
                                                        "Bindings/declarations/Sample.decl");
    // The stem is the file name of the path without folder and extension:
    // Bindings/declarations/Sample.decl gives Sample.
    EXPECT_EQ(declaration.stem, "Sample");
    ASSERT_EQ(declaration.uses.size(), 1u);
    // 'from OtherFile' sets the stem of the used binding, which here differs from the binding's
    // own name, Other.
    EXPECT_EQ(declaration.uses[0].stem, "OtherFile");
    ASSERT_EQ(declaration.classes.size(), 1u);
    const bindgen::BoundClass& bound = declaration.classes[0];
    EXPECT_EQ(bound.binding, "Sample_Record");
    EXPECT_EQ(bound.native, "svc::Sample::Record");
    EXPECT_EQ(bound.proxy, "Sample/Record");
    // Constructors keep the order of their lines: the plain 'new ()' is entry 0 and _copy is entry
    // 1, so parameter checks go to index 1.
    ASSERT_EQ(bound.constructors.size(), 2u);
    EXPECT_EQ(bound.constructors[1].suffix, "_copy");
    EXPECT_EQ(bound.constructors[1].params[0].type.display, "svc::Sample::Record");
    EXPECT_TRUE(bound.hasDelete);
    ASSERT_EQ(bound.fields.size(), 2u);
    EXPECT_EQ(bound.fields[1].type.kind, Kind::Int32);
    // 'method' and 'function' lines go to separate lists, so the three such lines give two methods
    // and one function.
    ASSERT_EQ(bound.methods.size(), 2u);
    EXPECT_EQ(bound.methods[0].params[1].type.kind, Kind::Enum);
    EXPECT_EQ(bound.methods[0].result.kind, Kind::Borrowed);
    // 'as lookup' sets the name used in the proxy, apart from the declared name find.
    EXPECT_EQ(bound.methods[0].proxyName, "lookup");
    // The text after 'calls' is kept as written, with its parentheses here and without them in
    // svc::sampleVersion below.
    EXPECT_EQ(bound.methods[1].calls, "getText()");
    ASSERT_EQ(bound.functions.size(), 1u);
    EXPECT_EQ(bound.functions[0].calls, "svc::sampleVersion");
}

TEST(DeclarationParser, SpellsTemplateTypesAsTheNullTextsDo)
{
    // Template arguments get a space inside the angle brackets but none after a comma, at each
    // level of nesting. The results are compared as exact strings, so a single changed space
    // fails.
    EXPECT_EQ(bindgen::DisplayType("std::vector<std::string>"), "std::vector< std::string >");
    EXPECT_EQ(bindgen::DisplayType("std::map<std::string,std::string,std::less<std::string>>"),
              "std::map< std::string,std::string,std::less< std::string > >");
    // A map written with two arguments gains its default comparator, built from the key type:
    // std::string gives std::less< std::string > as the third argument. The case above already
    // names the comparator and must not get a second one.
    EXPECT_EQ(bindgen::DisplayType("std::map<std::string,svc::Variant>"),
              "std::map< std::string,svc::Variant,std::less< std::string > >");
    // An alias has no angle brackets and stays as it is; it is not expanded to the map behind it.
    EXPECT_EQ(bindgen::DisplayType("svc::VariantMap"), "svc::VariantMap");
}

TEST(DeclarationParser, ReadsServicesSlotsAndOperationSets)
{
    // The raw string opens with a line break, so the parser also has to skip an empty first line.
    bindgen::Declaration declaration = ParseDeclaration(R"(
class ServiceSample
  native svc::ServiceSample
  service svc::Sample service-first named "ServiceSample"
  construct (svc::Identity* identity, int32_t scope)
  release ignored
  slot onText (string-value text, ref std::vector<std::string> names)
  slot onAsk (string question) -> bool
end
class Names
  native std::map<std::string,int>
  operations map string int32
end
class Levels
  native std::map<std::string,int>
  operations map string permission-level
end
)",
                                                        "Sample.decl");
    const bindgen::BoundClass& service = declaration.classes[0];
    EXPECT_TRUE(service.hasService);
    // The order word of the service line is stored as a flag: 'service-first' leaves clientFirst
    // false.
    EXPECT_FALSE(service.service.clientFirst);
    EXPECT_TRUE(service.service.releaseIgnored);
    // The construct parameters are kept as the C++ text between the parentheses, not split into
    // typed parameters like those of a method or slot.
    EXPECT_EQ(service.service.constructParams, "svc::Identity* identity, int32_t scope");
    ASSERT_EQ(service.slots.size(), 2u);
    // byValue runs parallel to the slot's parameters: 'string-value text' sets entry 0, while the
    // ref parameter leaves entry 1 false.
    EXPECT_TRUE(service.slots[0].byValue[0]);
    EXPECT_FALSE(service.slots[0].byValue[1]);
    EXPECT_EQ(service.slots[1].result.kind, Kind::Bool);
    EXPECT_EQ(declaration.classes[1].operations.set, bindgen::OperationSet::Map);
    EXPECT_EQ(declaration.classes[1].operations.element.kind, Kind::Int32);
    EXPECT_FALSE(declaration.classes[1].operations.element.permissionLevel);
    // Names and Levels share the same native map type, so only the element word tells them apart.
    // permission-level is still an Int32 element, with an extra flag that plain int32 doesn't set.
    EXPECT_EQ(declaration.classes[2].operations.element.kind, Kind::Int32);
    EXPECT_TRUE(declaration.classes[2].operations.element.permissionLevel);
}

TEST(DeclarationParser, AKeptRecordIsHeldByEveryCallbackOfItsCall)
{
    bindgen::Declaration declaration = ParseDeclaration(R"(
class Box
  native svc::Box
  director
  method put_1 (ptr svc::Item item, keep item, callback onDone done, absent failed) -> void noproxy calls put
  method put_0 (ptr svc::Item item, absent done) -> void noproxy calls put
  slot onDone () handle "void*"
end
)",
                                                        "Box.decl");
    const std::vector<bindgen::Param>& kept = declaration.classes[0].methods[0].params;
    // 'keep item' becomes a parameter of its own beside item, so put_1 has four entries: item,
    // itemKept, done and failed. Code that indexes the parameters has to count it.
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[1].type.kind, Kind::Keep);
    EXPECT_EQ(kept[1].type.kept, "item");
    EXPECT_EQ(kept[1].name, "itemKept");
    // Both the callback and the absent callback after the keep refer to it by its derived name
    // itemKept, not by the record's name item.
    EXPECT_EQ(kept[2].type.keptBy, "itemKept");
    EXPECT_EQ(kept[3].type.kind, Kind::Absent);
    EXPECT_EQ(kept[3].type.keptBy, "itemKept");
    // A keep counts only within its own method; the holder from put_1 must not carry over to
    // put_0.
    EXPECT_EQ(declaration.classes[0].methods[1].params[1].type.keptBy, "");
}

TEST(DeclarationParser, ACallbackOfADirectorClassBindsToItsOwnSlot)
{
    bindgen::Declaration declaration = ParseDeclaration(R"(
class Device
  native svc::Device
  director
  method start (string name, callback onDone done) -> void noproxy
  slot onDone (bool ok) handle "const svc::Device::Done*" event Done
end
)",
                                                        "Device.decl");
    // The method line comes before the slot it refers to, so the callback can be bound only once
    // the slots of the class are known.
    const bindgen::Param& done = declaration.classes[0].methods[0].params[1];
    EXPECT_EQ(done.type.kind, Kind::Callback);
    // Without a 'service' line the class itself is the owner of the slot, so serviceNative is its
    // own native type. The event name comes from 'event Done' on the slot line.
    EXPECT_EQ(done.type.serviceNative, "svc::Device");
    EXPECT_EQ(done.type.event, "Done");
}

TEST(DeclarationParser, AMalformedLineNamesTheFileTheLineAndWhatWasExpected)
{
    // The message is the start of what is expected, path and line included; the parser may add
    // more after it.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"clas X\n", "Bindings/declarations/Bad.decl:1: expected 'class', 'enum' or 'uses', found 'clas'"},
        {"class X\n  native svc::X\n  method m (string) -> void\nend\n",
         "Bindings/declarations/Bad.decl:3: expected '<kind> [<type>] <name>', found 'string'"},
        {"class X\n  native svc::X\n  method m (text name) -> void\nend\n",
         "Bindings/declarations/Bad.decl:3: expected a parameter kind, found 'text'"},
        {"class X\n  native svc::X\n  method m () void\nend\n",
         "Bindings/declarations/Bad.decl:3: expected '->' and the result after the parameters, found 'void'"},
        {"class X\n  native svc::X\n  method m (new svc::X x) -> void\nend\n",
         "Bindings/declarations/Bad.decl:3: expected a parameter kind (new is a result kind), found 'new'"},
        {"class X\n  native svc::X\n", "Bindings/declarations/Bad.decl:2: expected 'end' of class X"},
        {"class X\n  slot onDone ()\nend\n",
         "Bindings/declarations/Bad.decl:2: expected 'service' or 'director' before 'slot', found 'slot onDone ()'"},
        // The bridges and the directors over a class's own slots.
        {"class X\n  native svc::X\n  director\n  slot onDone ()\nend\n",
         "Bindings/declarations/Bad.decl:4: expected 'handle \"<C++ type>\"' on a slot the class declares itself"},
        {"class X\n  native svc::X\n  director mine\nend\n",
         "Bindings/declarations/Bad.decl:3: expected 'director' or 'director own', on a class without 'service', found "
         "'director mine'"},
        {"class S\n  native svc::S\n  service svc::X service-first named \"S\"\n  slot onDone () eventually Done\nend\n",
         "Bindings/declarations/Bad.decl:4: expected 'event <Name>', 'handle \"<C++ type>\"' or the end of the line, found 'eventually'"},
        {"class S\n  native svc::S\n  service svc::X service-first named \"S\"\n  bridge X\nend\n",
         "Bindings/declarations/Bad.decl:3: expected a class X over svc::X with a proxy in this file"},
        {"class X\n  native svc::X\n  proxy X\nend\nclass S\n  native svc::S\n  service svc::X service-first named \"S\"\n"
         "  bridge X\n  slot onDone ()\nend\n",
         "Bindings/declarations/Bad.decl:9: expected 'event <Name>' on the slots of a bridged service"},
        {"class X\n  native svc::X\n  proxy X\n  method m (callback onDone done) -> void\nend\n",
         "Bindings/declarations/Bad.decl:4: expected a bridged service over svc::X in this file for callback done"},
        {"class X\n  native svc::X\n  proxy X\n  method m (callback onGone done) -> void\nend\nclass S\n  native svc::S\n"
         "  service svc::X service-first named \"S\"\n  bridge X\n  slot onDone () event Done\nend\n",
         "Bindings/declarations/Bad.decl:4: expected a slot onGone of svc::S"},
        {"class X\n  native svc::X\n  director\n  method m (callback onGone done) -> void noproxy\n"
         "  slot onDone () handle \"void*\"\nend\n",
         "Bindings/declarations/Bad.decl:4: expected a slot onGone of svc::X"},
        {"class X\nend\n", "Bindings/declarations/Bad.decl:1: expected 'native <type>' in class X"},
        {"class X\n  native svc::X\n  operations map byte string\nend\n",
         "Bindings/declarations/Bad.decl:3: expected a key kind (string or enum <type>), found 'byte'"},
        {"class X\n  native svc::X\n  frobnicate\nend\n", "Bindings/declarations/Bad.decl:3: expected a clause"},
        {"class X\n  native svc::X\n  value-operators points\nend\n",
         "Bindings/declarations/Bad.decl:3: expected 'value-operators hash <method>', found 'value-operators points'"},
        {"class X\n  native svc::X\n  method m (keep item, ptr svc::I item) -> void\nend\n",
         "Bindings/declarations/Bad.decl:3: expected an earlier record parameter item to keep, found 'keep item'"},
        {"class X\n  native svc::X\n  method m () -> int32 calls getM() as m\nend\n",
         "Bindings/declarations/Bad.decl:3: expected 'as' and 'noproxy' before 'calls'"},
        {"", "Bindings/declarations/Bad.decl:0: expected at least one 'class'"},
        {"enum E\n  native svc::E\nend\n", "Bindings/declarations/Bad.decl:1: expected 'native', 'proxy' and at least one 'value' in enum E"},
        {"enum E\n  value A 1x\nend\n", "Bindings/declarations/Bad.decl:2: expected a 32-bit number, found '1x'"},
        {"enum E\n  value A 4294967296\nend\n", "Bindings/declarations/Bad.decl:2: expected a 32-bit number, found '4294967296'"},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.text);
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the
        // declaration is printed because the entries have no names.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << "\n gave: " << message;
    }
}

TEST(DeclarationParser, ADerivedRecordNamesARecordOfTheFileAndRecordFieldsAreReferences)
{
    bindgen::Declaration declaration = ParseDeclaration(R"(class Sample_Base
  native svc::Sample::Base
  proxy Sample/Base
end
class Sample_Derived
  native svc::Sample::Derived
  proxy Sample/Derived
  base Sample_Base
  field values ref std::map<std::string,std::string>
end
)", "Bindings/declarations/Sample.decl");
    ASSERT_EQ(declaration.classes.size(), 2u);
    // 'base' names a binding, Sample_Base, but the parsed class holds that record's native type,
    // so the parser has to look the base up among the records of the file.
    EXPECT_EQ(declaration.classes[1].baseNative, "svc::Sample::Base");
    ASSERT_EQ(declaration.classes[1].fields.size(), 1u);
    EXPECT_EQ(declaration.classes[1].fields[0].type.kind, Kind::Ref);

    // The base is looked up by binding name, and one that isn't found stops the parse. Here find
    // looks for the text anywhere in the message, so the reported line is not checked.
    EXPECT_NE(ErrorOf("class Sample_Derived\n  native svc::Sample::Derived\n  proxy Sample/Derived\n  base Missing\nend\n")
                  .find("expected a record Missing with a proxy in this file as the base of Sample_Derived"),
              std::string::npos);
}

TEST(ScriptEmitter, ValueOperatorsNeedTheSixComparisonsAndABridgeWithoutSlotsConnectsNothing)
{
    // The hash method getN exists and Equal is declared, so the first thing lacking is NotEqual.
    // The message carries the class line, 1, not that of 'value-operators'.
    const std::string partial = "class X\n  native svc::X\n  proxy X\n  method getN () -> int64\n"
                                "  function X_equal (ref svc::X a, ref svc::X b) -> bool as Equal calls std::equal_to<svc::X>{}\n"
                                "  value-operators hash getN\nend\n";
    try {
        bindgen::EmitScript(ParseDeclaration(partial, "Bindings/declarations/X.decl"));
        ADD_FAILURE() << "no error";
    } catch (const DeclarationError& error) {
        // The whole message is compared here, not just its start, so any change to the wording
        // shows up.
        EXPECT_STREQ(error.what(), "Bindings/declarations/X.decl:1: expected a function '... as NotEqual' beside 'value-operators'");
    }

    // A bridged service may have no slots; the parser's demand for 'event <Name>' applies to slots
    // that are there.
    const std::string slotless = "class X\n  native svc::X\n  proxy X\nend\nclass S\n  native svc::S\n"
                                 "  service svc::X service-first named \"S\"\n  bridge X\nend\n";
    const std::string source = bindgen::EmitScript(ParseDeclaration(slotless, "Bindings/declarations/S.decl")).source;
    // The connect function is still defined, so code that calls it keeps compiling, but its source
    // must not mention S_director_connect, as there is no slot to connect.
    EXPECT_NE(source.find("void Svc::S::ListenerConnect() {"), std::string::npos);
    EXPECT_EQ(source.find("S_director_connect("), std::string::npos);
}
