find_package(Freetype REQUIRED)
set(FontWriterTest_DEPS tool_font Freetype::Freetype)
