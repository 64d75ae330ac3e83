/*
 * Checks the registered class library the way script code meets it, by namespace and name in the
 * core library image. The first test looks up classes with one method each and creates exceptions
 * from their class alone. The second follows IDisposable through the metadata and then disposes a
 * real writer and stream by invoking the interface method. Each test registers the library itself,
 * so neither depends on the other having run.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/ClassLibrary/ClassLibrary.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Xml/XmlWriter.h"

using namespace managed;

// What the scripting bridge looks up by namespace and name, and a method of each.
TEST(ClassLibraryTest, EveryAreaIsFoundByName) {
    RegisterClassLibrary();
    RegisterClassLibrary();  // a second call changes nothing
    struct Case {
        const char* nameSpace;
        const char* name;
        const char* method;
    };
    // String appears twice to cover two of its methods; a row passes as soon as any overload of
    // the method is found.
    const Case cases[] = {
        {"System", "String", "Substring"},
        {"System", "String", "Format"},
        {"System", "Char", "IsLetter"},
        {"System", "Int32", "TryParse"},
        {"System", "Single", "Parse"},
        {"System", "Enum", "GetValues"},
        {"System", "Convert", "FromBase64String"},
        {"System", "BitConverter", "ToInt32"},
        {"System.Text", "StringBuilder", "AppendFormat"},
        {"System.Text", "Encoding", "GetBytes"},
        {"System", "TimeSpan", "FromSeconds"},
        {"System", "DateTime", "get_UtcNow"},
        {"System.Diagnostics", "Stopwatch", "StartNew"},
        {"System", "Random", "NextDouble"},
        {"System.IO", "Path", "Combine"},
        {"System.IO", "File", "WriteAllBytes"},
        {"System.IO", "Directory", "GetFiles"},
        {"System.IO", "MemoryStream", "ToArray"},
        {"System.Xml", "XmlDocument", "LoadXml"},
        {"System.Xml", "XmlWriter", "WriteStartElement"},
        {"System.Security.Cryptography", "SHA1", "Create"},
        {"System.Security.Cryptography", "Rfc2898DeriveBytes", "GetBytes"},
        {"System.Security.Cryptography", "Aes", "CreateDecryptor"},
        {"System", "Type", "GetField"},
        {"System.Reflection", "FieldInfo", "SetValue"},
        {"System", "Activator", "CreateInstance"},
    };
    for (const Case& c : cases) {
        Class* klass = GetCorlibImage()->FindClass(c.nameSpace, c.name);
        // A missing class ends the test here, since the next line uses the pointer; a missing
        // method is only noted and the remaining rows still run.
        ASSERT_NE(klass, nullptr) << c.nameSpace << "." << c.name;
        // FindMethod also searches the bases, so a method that the class merely inherits satisfies
        // the row.
        EXPECT_NE(klass->FindMethod(c.method), nullptr) << c.name << "::" << c.method;
    }
    const char* exceptions[][2] = {
        {"System", "ArgumentException"}, {"System", "ArgumentNullException"}, {"System", "ArgumentOutOfRangeException"},
        {"System", "NullReferenceException"}, {"System", "IndexOutOfRangeException"}, {"System", "InvalidCastException"},
        {"System", "InvalidOperationException"}, {"System.Collections.Generic", "KeyNotFoundException"},
        {"System", "NotSupportedException"}, {"System", "NotImplementedException"}, {"System", "FormatException"},
        {"System.IO", "IOException"}, {"System.IO", "FileNotFoundException"},
        {"System.Security.Cryptography", "CryptographicException"},
    };
    for (const auto& [nameSpace, name] : exceptions) {
        Class* klass = GetCorlibImage()->FindClass(nameSpace, name);
        ASSERT_NE(klass, nullptr) << name;
        // Only the Class pointer is known here, not the C++ type, so this covers creation by name,
        // and the message must come back unchanged.
        Ref<Exception> made = CreateException(klass, "made by name");
        ASSERT_FALSE(made.IsNull()) << name;
        EXPECT_EQ(made->get_Message()->ToUtf8(), "made by name");
    }
}

// The interfaces script code names, and the classes that are IDisposable as on the platform.
TEST(ClassLibraryTest, DisposablesAreFoundByInterfaceAndDisposedThroughIt) {
    RegisterClassLibrary();
    Image* corlib = GetCorlibImage();
    Class* disposable = corlib->FindClass("System", "IDisposable");
    ASSERT_NE(disposable, nullptr);
    for (const auto& [nameSpace, name] : {std::pair{"System", "IDisposable"}, std::pair{"System.Collections", "IEnumerable"},
                                          std::pair{"System.Collections", "IEnumerator"},
                                          std::pair{"System.Security.Cryptography", "ICryptoTransform"}}) {
        Class* klass = corlib->FindClass(nameSpace, name);
        ASSERT_NE(klass, nullptr) << name;
        EXPECT_TRUE(klass->IsInterface()) << name;
    }
    struct Case {
        const char* nameSpace;
        const char* name;
        bool disposable;
    };
    // The two false rows matter as much as the true ones: without them an Implements that always
    // said yes would pass. ICryptoTransform is itself an interface, so its answer comes from its
    // own list of interfaces.
    const Case cases[] = {
        {"System.IO", "Stream", true},
        {"System.IO", "MemoryStream", true},
        {"System.Xml", "XmlWriter", true},
        {"System.Security.Cryptography", "HashAlgorithm", true},
        {"System.Security.Cryptography", "HMACSHA256", true},
        {"System.Security.Cryptography", "Aes", true},
        {"System.Security.Cryptography", "ICryptoTransform", true},
        {"System.Security.Cryptography", "Rfc2898DeriveBytes", true},
        {"System.Text", "StringBuilder", false},
        {"System", "Random", false},
    };
    for (const Case& c : cases) {
        Class* klass = corlib->FindClass(c.nameSpace, c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_EQ(klass->Implements(disposable), c.disposable) << c.name;
    }

    // Disposing the writer ends what is open and flushes; disposing the stream closes it.
    Ref<MemoryStream> stream = New<MemoryStream>();
    Ref<XmlWriter> writer = XmlWriter::Create(stream, nullptr);
    writer->WriteStartElement(String::FromUtf8("a"));
    writer->WriteElementString(String::FromUtf8("b"), String::FromUtf8("1"));
    // Looked up once on the interface; each target's class then maps it to the method to run.
    const Method* dispose = disposable->FindMethod("Dispose");
    Ref<Exception> exception;
    // The writer goes first because it still has to write its end tag into the stream, which the
    // second round closes.
    for (Object* target : {static_cast<Object*>(writer.Get()), static_cast<Object*>(stream.Get())}) {
        // The result is either an implementation registered for the target's class or a base, or
        // the interface's own method; Invoke has to work with both.
        Invoke(target->GetClass()->FindInterfaceImplementation(dispose), target, nullptr, &exception);
        EXPECT_TRUE(exception.IsNull()) << target->GetClass()->GetName();
    }
    // The test never ends element a, so the closing tag in the expected text can only come from
    // disposing the writer. The bytes are read after the stream was disposed, so ToArray must
    // still work then.
    EXPECT_EQ(std::string(BytesOf(stream->ToArray())), "<a><b>1</b></a>");
    EXPECT_FALSE(stream->get_CanRead());
    // Invokes the interface's method directly, without FindInterfaceImplementation, so the call
    // must reach the writer from there as well.
    Invoke(dispose, writer.Get(), nullptr, &exception);
    EXPECT_TRUE(exception.IsNull()) << "a second Dispose changes nothing";
}
