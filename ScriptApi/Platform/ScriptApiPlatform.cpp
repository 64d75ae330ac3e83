#include "ScriptApi/Platform/ScriptApiPlatform.h"

#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Platform/WWW.h"
#include "ScriptApi/Platform/WebForm.h"
#include "ScriptApi/Platform/iPhone.h"

const std::vector<managed::Class*>& RegisterScriptApiPlatformClasses()
{
    static const std::vector<managed::Class*> s_Classes = {
        ZelvoEngine::Application::StaticClass(),
        ZelvoEngine::iPhone::StaticClass(),
        ZelvoEngine::TextFormat::StaticClass(),
        ZelvoEngine::CodeLoader::StaticClass(),
        ZelvoEngine::WWW::StaticClass(),
        ZelvoEngine::WebForm::StaticClass(),
        ZelvoEngine::WebEncoding::StaticClass(),
    };
    return s_Classes;
}
