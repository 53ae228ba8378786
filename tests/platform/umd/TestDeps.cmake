# The game run on the sample disc folder and on an ISO image of it reads the
# same bytes through "game:".
add_test(NAME platform_umd.GameReadsTheSameBytesFromAFolderAndAnImage
         COMMAND ${CMAKE_COMMAND} -DLUMITARA=$<TARGET_FILE:lumitara> -DDISC=${LUMITARA_SAMPLE_DISC}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/disc_run -DFILE=game:/font/jis2ucs.bin
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/umd/DiscRun.cmake)
set_tests_properties(platform_umd.GameReadsTheSameBytesFromAFolderAndAnImage PROPERTIES
                     SKIP_REGULAR_EXPRESSION "SKIPPED:")

# The disc taken out before start-up and during the run: the game waits for it
# and goes on.
add_test(NAME platform_umd.GameWaitsForTheDiscAndGoesOn
         COMMAND lumitara --headless --frames 12 --virtual-clock --memstick ${CMAKE_CURRENT_BINARY_DIR}/disc_run_ms0
                 --script ${CMAKE_CURRENT_SOURCE_DIR}/platform/umd/eject_script.txt)
set_tests_properties(platform_umd.GameWaitsForTheDiscAndGoesOn PROPERTIES
                     PASS_REGULAR_EXPRESSION "lumitara: 12 frames" FAIL_REGULAR_EXPRESSION "bad arguments" TIMEOUT 60)
