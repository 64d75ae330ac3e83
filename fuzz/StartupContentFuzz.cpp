// Arbitrary remote configuration texts fed to the update check, arbitrary protected content files
// fed to their reader, and arbitrary keyed value documents fed to the table. The first byte chooses.
// Nothing may crash; the update status stays within -1 to 3 and the seconds to the deadline never
// go below 0; a protected file reads as a text or raises the cipher's own error; a document gives
// no rows or rows whose column and value lists match.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/ProtectedTextFile.h"
#include "Game/Levels/UpdateCheck.h"
#include "Platform/Managed/Exception.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

namespace
{
using managed::Ref;
using managed::String;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

const std::string& FilePath()
{
    static const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                    "/startup-content-fuzz-" + std::to_string(getpid());
    return path;
}

void Start()
{
    static const bool s_Started = [] {
        StartRenderingTestEngine();
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        Game::ProgressStore::Store =
            managed::New<Game::SaveFileStore>(String::FromUtf8("/nonexistent/startup.xml"), false, String::Empty());
        return true;
    }();
    (void)s_Started;
}

void EvaluateConfiguration(const std::string& text)
{
    Game::ProgressStore::Store->entries->Clear();
    Game::UpdateCheck::Reset();
    for (int round = 0; round < 2; ++round)
    {
        const int32_t status = Game::UpdateCheck::Evaluate(String::FromUtf8(text));
        Check(status >= -1 && status <= 3);
        Check(Game::UpdateCheck::GetSecondsUntilDeadline() >= 0);
    }
}

void ReadProtectedFile(const std::string& bytes)
{
    {
        std::ofstream file(FilePath(), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    Ref<Game::ProtectedTextFile> reader = managed::New<Game::ProtectedTextFile>(String::FromUtf8("fuzz"));
    try
    {
        Check(static_cast<bool>(reader->ReadText(String::FromUtf8(FilePath()))));
    }
    catch (const managed::ManagedException&)
    {
        // A matching digest over bytes that do not decrypt: the cipher's error, which callers catch.
    }
}

void ReadKeyedDocument(const std::string& text)
{
    Ref<Game::KeyedValueTable::Rows> rows = Game::KeyedValueTable::ReadRows(text);
    if (!rows)
        return;
    for (auto entry : *rows)
        Check(entry.Value->columns->get_Count() == entry.Value->values->get_Count());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Start();
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3)
    {
    case 0: EvaluateConfiguration(rest); break;
    case 1: ReadProtectedFile(rest); break;
    default: ReadKeyedDocument(rest); break;
    }
    return 0;
}
