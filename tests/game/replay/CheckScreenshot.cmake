# Writes the same screenshot as PNG and as PPM and checks that an independent
# PNG decoder (ImageMagick's convert) reads the PNG back to exactly the PPM.
# Call: cmake -DTOOL=<zorumi-replay> -DCONVERT=<convert> -DSCRIPT=<script>
#             -DOUT=<scratch folder> -P CheckScreenshot.cmake
file(MAKE_DIRECTORY ${OUT})
foreach(kind png ppm)
  execute_process(COMMAND ${TOOL} --screenshot ${OUT}/shot.${kind} ${SCRIPT}
                  OUTPUT_QUIET RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${kind} screenshot run ended with ${code}")
  endif()
endforeach()
file(SIZE ${OUT}/shot.ppm size)
if(NOT size EQUAL 750015)
  message(FATAL_ERROR "the PPM holds ${size} bytes, expected a 15-byte header and 500 by 500 pixels")
endif()
execute_process(COMMAND ${CONVERT} ${OUT}/shot.png ${OUT}/decoded.ppm RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "convert could not read the PNG (${code})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/shot.ppm ${OUT}/decoded.ppm
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the decoded PNG differs from the PPM")
endif()
