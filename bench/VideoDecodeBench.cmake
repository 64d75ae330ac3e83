engine_benchmark(VideoDecodeBench DEPS classes platform_media platform_video tools_writers_video testsupport testsupport_gl testsupport_uidriver
                 testsupport_videofixtures)
