engine_benchmark(ScriptRigidbodyBench DEPS scriptapi_physics runtime_physics runtime_mono testsupport_scripting
                 platform_physics3d_bullet)
