# Runs the game with ARGS (words joined by "|") and passes only when it ends
# non-zero and its output names what is wrong (the regular expression EXPECT).
#   cmake -DLUMITARA=... -DARGS="--headless|--frames|8|..." -DEXPECT=... -P ExpectRefusal.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${LUMITARA} ${args} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 600)
if(ran EQUAL 0)
  message(FATAL_ERROR "lumitara ${ARGS} ended with 0:\n${out}\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "lumitara ${ARGS} ended with ${ran} without naming '${EXPECT}':\n${out}\n${err}")
endif()
message(STATUS "refused (${ran}): ${err}")
