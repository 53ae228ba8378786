# RunFuzzers.sh over a fake fuzzer that leaves what libFuzzer leaves in
# its working folder (a slow unit, a crash of a fork's child) and a finding
# under its artifact prefix: everything lands under the work folder, nothing
# in the folder the script was run from, and the summary counts the findings.
#   cmake -DSCRIPT=.../RunFuzzers.sh -DWORK=... -P RunFuzzersCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/caller)
file(WRITE ${WORK}/fake-fuzzer.sh [=[#!/bin/sh
prefix=
for a in "$@"; do case $a in -artifact_prefix=*) prefix=${a#-artifact_prefix=};; esac; done
echo slow > slow-unit-0123
echo crash > crash-4567
echo found > "${prefix}crash-89ab"
echo "#42: cov: 7 ft: 7 corp: 1/1b exec/s: 1 rss: 1Mb"
]=])
file(CHMOD ${WORK}/fake-fuzzer.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(MAKE_DIRECTORY ${WORK}/seeds)
file(WRITE ${WORK}/list.txt "fake|${WORK}/fake-fuzzer.sh|${WORK}/seeds||\n")
execute_process(COMMAND ${SCRIPT} ${WORK}/list.txt 1 runs WORKING_DIRECTORY ${WORK}/caller
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "fake +executions +42 +coverage +7 +findings +2")
  message(FATAL_ERROR "RunFuzzers.sh ended with ${ran}:\n${out}\n${err}")
endif()
file(GLOB_RECURSE left RELATIVE ${WORK}/caller ${WORK}/caller/*)
list(REMOVE_ITEM left runs/fake/log.txt runs/fake/slow-unit-0123 runs/fake/crash-4567 runs/fake/findings/crash-89ab)
if(left)
  message(FATAL_ERROR "left outside the target's work folder: ${left}")
endif()
foreach(kept slow-unit-0123 crash-4567 findings/crash-89ab)
  if(NOT EXISTS ${WORK}/caller/runs/fake/${kept})
    message(FATAL_ERROR "no ${kept} under the work folder:\n${out}")
  endif()
endforeach()
