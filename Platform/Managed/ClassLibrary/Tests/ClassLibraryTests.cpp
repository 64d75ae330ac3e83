#include <gtest/gtest.h>

#include "Platform/Managed/ClassLibrary/ClassLibrary.h"
#include "Platform/Managed/Managed.h"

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
        ASSERT_NE(klass, nullptr) << c.nameSpace << "." << c.name;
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
        Ref<Exception> made = CreateException(klass, "made by name");
        ASSERT_FALSE(made.IsNull()) << name;
        EXPECT_EQ(made->get_Message()->ToUtf8(), "made by name");
    }
}
