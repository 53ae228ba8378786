find_package(Freetype REQUIRED)
set(FontWriterTest_DEPS tool_font tool_textconv platform_osk Freetype::Freetype)
