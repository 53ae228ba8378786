# cmake -P IsoSeeds.cmake DIRECTORY: ISO 9660 images of a small disc folder,
# written by xorriso (plain, and with Rock Ridge and Joliet). Nothing when
# xorriso is not installed.
set(out ${CMAKE_ARGV3})
find_program(XORRISO xorriso)
if(NOT XORRISO)
  return()
endif()
set(folder ${out}.folder)
file(REMOVE_RECURSE ${folder})
file(WRITE ${folder}/PSP_GAME/USRDIR/a.bin "a small file")
file(WRITE ${folder}/PSP_GAME/USRDIR/dir/b.txt "b")
file(WRITE ${folder}/PSP_GAME/PARAM.SFO "")
execute_process(COMMAND ${XORRISO} -as mkisofs -quiet -no-pad -o ${out}/plain.iso ${folder}
                OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${XORRISO} -as mkisofs -quiet -no-pad -R -J -o ${out}/extensions.iso ${folder}
                OUTPUT_QUIET ERROR_QUIET)
file(REMOVE_RECURSE ${folder})
