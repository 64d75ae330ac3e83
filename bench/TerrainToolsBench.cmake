engine_benchmark(TerrainToolsBench DEPS game scriptapi_imgui scriptapi_ui testsupport_scripting runtime_physics runtime_scriptingcalls
                 runtime_mesh platform_physics3d_bullet runtime_camera runtime_meshrenderer runtime_particles runtime_textures
                 runtime_assets runtime_settings runtime_shaders_materials)
