engine_benchmark(UILayoutBench DEPS scriptapi_ui scriptapi_rendering runtime_ui runtime_scriptingcalls runtime_imgui_guiscriptingcalls
                 runtime_settings testsupport_scripting)
