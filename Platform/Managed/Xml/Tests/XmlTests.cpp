#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Xml/XmlDocument.h"
#include "Platform/Managed/Xml/XmlWriter.h"
#include "TestSupport/ManagedExceptions.h"

using namespace managed;
using namespace std::string_literals;

namespace xmltest {
Ref<String> S(const char* text) { return String::FromUtf8(text); }
std::string U(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }
}  // namespace xmltest
using namespace xmltest;

TEST(XmlTest, ReadsRootChildrenAttributesAndText) {
    Ref<XmlDocument> document = New<XmlDocument>();
    document->Load(NewByteArray(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- progress -->\n"
        "<save version=\"3\">\n"
        "  <level name=\"a&amp;b\" stars=\"2\">first <b>bold</b> last</level>\n"
        "  <level name=\"caf\xc3\xa9\"><![CDATA[<raw>]]></level>\n"
        "  <empty/>\n"
        "</save>"));
    Ref<XmlElement> root = document->get_DocumentElement();
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(U(root->get_Name()), "save");
    EXPECT_EQ(U(root->GetAttribute(S("version"))), "3");
    EXPECT_EQ(U(root->GetAttribute(S("missing"))), "") << "a missing attribute reads as empty";
    EXPECT_FALSE(root->HasAttribute(S("missing")));

    Ref<Array<Ref<XmlElement>>> levels = root->GetElementsByTagName(S("level"));
    ASSERT_EQ(levels->GetLength(), 2);
    EXPECT_EQ(U((*levels)[0]->GetAttribute(S("name"))), "a&b");
    EXPECT_EQ(U((*levels)[0]->get_InnerText()), "first bold last");
    EXPECT_EQ((*levels)[0]->get_ChildNodes()->GetLength(), 3);
    EXPECT_EQ(U((*levels)[1]->GetAttribute(S("name"))), "caf\xc3\xa9");
    EXPECT_EQ(U((*levels)[1]->get_InnerText()), "<raw>");
    EXPECT_EQ(root->GetChildElements()->GetLength(), 3);
    EXPECT_EQ(U(root->SelectSingleNode(S("empty"))->get_InnerText()), "");
    EXPECT_TRUE(root->SelectSingleNode(S("none")).IsNull());
}

TEST(XmlTest, WritesDeclarationIndentationAndEscapes) {
    Ref<XmlDocument> document = New<XmlDocument>();
    Ref<XmlElement> root = document->CreateElement(S("config"));
    document->AppendChild(root);
    Ref<XmlElement> entry = document->CreateElement(S("entry"));
    entry->SetAttribute(S("key"), S("a<\"b\">&"));
    entry->set_InnerText(S("1 < 2 & \xc3\xa9"));
    root->AppendChild(entry);
    root->AppendChild(document->CreateElement(S("empty")));
    std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<config>\n"
        "  <entry key=\"a&lt;&quot;b&quot;&gt;&amp;\">1 &lt; 2 &amp; \xc3\xa9</entry>\n"
        "  <empty />\n"
        "</config>\n";
    EXPECT_EQ(std::string(BytesOf(document->Save())), expected);
    EXPECT_EQ(U(document->get_OuterXml()),
              "<config><entry key=\"a&lt;&quot;b&quot;&gt;&amp;\">1 &lt; 2 &amp; \xc3\xa9</entry><empty /></config>")
        << "the tree alone: no declaration, no indentation";

    Ref<XmlDocument> again = New<XmlDocument>();
    again->Load(document->Save());
    Ref<XmlElement> read = again->get_DocumentElement()->SelectSingleNode(S("entry"));
    EXPECT_EQ(U(read->GetAttribute(S("key"))), "a<\"b\">&");
    EXPECT_EQ(U(read->get_InnerText()), "1 < 2 & \xc3\xa9");
}

TEST(XmlTest, OuterXmlIsTheLoadedTreeAsItIs) {
    struct Case {
        const char* text;
        const char* outerXml;
    };
    const Case cases[] = {
        {"<r k=\"v\"><e/>t</r>", "<r k=\"v\"><e />t</r>"},
        {"<?xml version=\"1.0\"?>\n<r>\n  <a><b/></a>\n</r>\n", "<r><a><b /></a></r>"},
        {"<r a=\"1&#10;2\" b='&quot;&apos;'>&lt;&#x41;&#66;&amp;&gt;</r>", "<r a=\"1&#xA;2\" b=\"&quot;'\">&lt;AB&amp;&gt;</r>"},
        {"<r><![CDATA[a&b<]]>x</r>", "<r>a&amp;b&lt;x</r>"},
    };
    for (const Case& c : cases) {
        Ref<XmlDocument> document = New<XmlDocument>();
        document->LoadXml(S(c.text));
        EXPECT_EQ(U(document->get_OuterXml()), c.outerXml) << c.text;
    }
}

TEST(XmlTest, SavedDocumentsReadBackUnchanged) {
    Ref<XmlDocument> mixed = New<XmlDocument>();
    mixed->LoadXml(S("<r><list><a/><b/></list><p>one <i>two</i> three<x><y/></x></p></r>"));
    EXPECT_EQ(std::string(BytesOf(mixed->Save())),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<r>\n"
              "  <list>\n"
              "    <a />\n"
              "    <b />\n"
              "  </list>\n"
              "  <p>one <i>two</i> three<x><y /></x></p>\n"
              "</r>\n")
        << "no indentation inside an element that holds text";

    // Values that the reader would change if they were written as they are.
    const std::u16string values[] = {u"tab\tnew\nline"s, u"cr\r\nlf"s, u"bell\x07 nul\0!"s, u"  spaced  "s, u"&amp; <b>"s};
    Ref<XmlDocument> document = New<XmlDocument>();
    Ref<XmlElement> root = document->CreateElement(S("save"));
    document->AppendChild(root);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        Ref<XmlElement> entry = document->CreateElement(S("entry"));
        entry->SetAttribute(S("value"), String::New(values[i]));
        entry->set_InnerText(String::New(values[i]));
        root->AppendChild(entry);
    }
    Ref<XmlElement> odd = document->CreateElement(S("odd"));
    odd->SetAttribute(S("value"), String::New(u"a\xD800"));
    root->AppendChild(odd);

    Ref<XmlDocument> again = New<XmlDocument>();
    again->Load(document->Save());
    Ref<Array<Ref<XmlElement>>> entries = again->get_DocumentElement()->GetElementsByTagName(S("entry"));
    ASSERT_EQ(entries->GetLength(), static_cast<int32_t>(std::size(values)));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        Ref<XmlElement> entry = (*entries)[static_cast<int32_t>(i)];
        EXPECT_EQ(entry->GetAttribute(S("value"))->View(), values[i]) << i;
        EXPECT_EQ(entry->get_InnerText()->View(), values[i]) << i;
    }
    EXPECT_EQ(again->get_DocumentElement()->SelectSingleNode(S("odd"))->GetAttribute(S("value"))->View(), u"a\uFFFD")
        << "a lone surrogate is saved as U+FFFD, so the file stays UTF-8";
}

TEST(XmlTest, DocumentsThatAreNotWellFormedAreRefused) {
    const char* bad[] = {
        "<r k=\"1\" k=\"2\"/>",
        "<r><e a='x' b='y' a='x'/></r>",
        "<r>&bogus;</r>",
        "<r a=\"&nbsp;\"/>",
        "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>",  // no document type is read
        "<r>a & b</r>",
        "<r>&;</r>",
        "<r>&#xD800;</r>",
        "<r>&#x110000;</r>",
        "<r>&#12a;</r>",
        "<a/><b/>",
        "<a/>text after",
        "<a/><![CDATA[x]]>",
    };
    for (const char* text : bad) {
        Ref<XmlDocument> document = New<XmlDocument>();
        document->LoadXml(S("<kept/>"));
        EXPECT_MANAGED_THROW(document->LoadXml(S(text)), XmlException);
        EXPECT_EQ(U(document->get_OuterXml()), "<kept />") << text << ": the document is left as it was";
    }
    EXPECT_NE(testsupport::ThrownMessage([] { New<XmlDocument>()->LoadXml(S("<r>\n&bogus;</r>")); }).find("'&bogus;' at offset 3"),
              std::string::npos);
}

TEST(XmlTest, ErrorsAndTreeRules) {
    struct Case {
        std::string text;
        const char* why;
    };
    const Case bad[] = {
        {"", "empty"},
        {"<a><b></a>", "mismatched end tag"},
        {"<a x=1/>", "unquoted attribute"},
        {"<a>&bogus;</a", "truncated"},
        {"just text", "no root element"},
        {std::string(2000, '<'), "garbage"},
    };
    for (const Case& c : bad) {
        Ref<XmlDocument> document = New<XmlDocument>();
        EXPECT_MANAGED_THROW(document->LoadXml(String::FromUtf8(c.text)), XmlException);
        EXPECT_TRUE(document->get_DocumentElement().IsNull()) << c.why;
    }
    std::string deep;
    for (int i = 0; i < XmlDocument::kMaxDepth + 1; ++i) deep += "<a>";
    for (int i = 0; i < XmlDocument::kMaxDepth + 1; ++i) deep += "</a>";
    EXPECT_MANAGED_THROW(New<XmlDocument>()->LoadXml(String::FromUtf8(deep)), XmlException);

    Ref<XmlDocument> document = New<XmlDocument>();
    EXPECT_MANAGED_THROW(document->CreateElement(S("1st")), XmlException);
    EXPECT_MANAGED_THROW(document->CreateElement(S("a b")), XmlException);
    Ref<XmlElement> a = document->CreateElement(S("a"));
    Ref<XmlElement> b = document->CreateElement(S("b"));
    EXPECT_MANAGED_THROW(a->SetAttribute(S("bad name"), S("x")), XmlException);
    a->AppendChild(b);
    EXPECT_MANAGED_THROW(b->AppendChild(a), InvalidOperationException);  // a cycle
    EXPECT_MANAGED_THROW(document->CreateElement(S("c"))->AppendChild(b), InvalidOperationException);
    a->RemoveChild(b);
    EXPECT_MANAGED_THROW(a->RemoveChild(b), ArgumentException);
    document->AppendChild(a);
    EXPECT_MANAGED_THROW(document->AppendChild(b), InvalidOperationException);
}

TEST(XmlWriterTest, WritesIndentedEscapedDocumentsToAStream) {
    Ref<MemoryStream> stream = New<MemoryStream>();
    Ref<XmlWriterSettings> settings = New<XmlWriterSettings>();
    settings->set_Indent(true);
    Ref<XmlWriter> writer = XmlWriter::Create(stream, settings);
    writer->WriteStartDocument();
    writer->WriteStartElement(S("data"));
    writer->WriteStartElement(S("int"));
    writer->WriteAttributeString(S("key"), S("best \"score\" & <more>"));
    writer->WriteAttributeString(S("value"), S("12"));
    writer->WriteEndElement();
    writer->WriteElementString(S("note"), S("a < b\nc"));
    writer->WriteStartElement(S("group"));
    writer->WriteStartElement(S("empty"));
    writer->WriteEndDocument();
    writer->Flush();
    std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<data>\n"
        "  <int key=\"best &quot;score&quot; &amp; &lt;more&gt;\" value=\"12\" />\n"
        "  <note>a &lt; b\nc</note>\n"
        "  <group>\n"
        "    <empty />\n"
        "  </group>\n"
        "</data>";
    EXPECT_EQ(std::string(BytesOf(stream->ToArray())), expected);

    Ref<XmlDocument> read = New<XmlDocument>();
    read->Load(stream->ToArray());
    EXPECT_EQ(U(read->get_DocumentElement()->SelectSingleNode(S("int"))->GetAttribute(S("key"))), "best \"score\" & <more>");

    Ref<MemoryStream> plain = New<MemoryStream>();
    Ref<XmlWriter> compact = XmlWriter::Create(plain, nullptr);
    compact->WriteStartElement(S("a"));
    compact->WriteElementString(S("b"), S("1"));
    compact->Close();
    EXPECT_EQ(std::string(BytesOf(plain->ToArray())), "<a><b>1</b></a>") << "Close ends what is open";

    EXPECT_MANAGED_THROW(compact->WriteStartElement(S("c")), InvalidOperationException) << "closed";
    Ref<XmlWriter> bad = XmlWriter::Create(New<MemoryStream>(), nullptr);
    EXPECT_MANAGED_THROW(bad->WriteEndElement(), InvalidOperationException);
    EXPECT_MANAGED_THROW(bad->WriteString(S("x")), InvalidOperationException);
    EXPECT_MANAGED_THROW(bad->WriteStartElement(S("no space")), ArgumentException);
    bad->WriteStartElement(S("root"));
    bad->WriteString(S("text"));
    EXPECT_MANAGED_THROW(bad->WriteAttributeString(S("late"), S("x")), InvalidOperationException);
    bad->WriteEndElement();
    EXPECT_MANAGED_THROW(bad->WriteStartElement(S("second")), InvalidOperationException) << "one root";
    EXPECT_MANAGED_THROW(XmlWriter::Create(nullptr, nullptr), ArgumentNullException);
}
