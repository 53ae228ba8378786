set(PictureProbeTest_DEPS tool_image)
