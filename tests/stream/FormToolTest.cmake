# zorumi-form from the command line: the stored window to text and back, and
# the exit codes and messages of a broken binary, a broken text and wrong usage.
# Run by CTest: cmake -DTOOL=... -DFIXTURES=... -DWORK=... -P FormToolTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_run expected_code stderr_match)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "zorumi-form ${ARGN}: exit code ${code}, expected ${expected_code}\n${err}")
  endif()
  if(NOT err MATCHES "${stderr_match}")
    message(FATAL_ERROR "zorumi-form ${ARGN}: standard error '${err}' lacks '${stderr_match}'")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
endfunction()

# Binary to text: exactly the fixture's text.
expect_run(0 "^$" to-text ${FIXTURES}/Form1.bin)
file(READ ${FIXTURES}/Form1.txt expected_text)
if(NOT last_out STREQUAL expected_text)
  message(FATAL_ERROR "to-text differs from Form1.txt:\n${last_out}")
endif()

# Text to binary: exactly the fixture's bytes.
expect_run(0 "^$" to-binary ${FIXTURES}/Form1.txt ${WORK}/Form1.bin)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FIXTURES}/Form1.bin ${WORK}/Form1.bin
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "to-binary of Form1.txt differs from Form1.bin")
endif()

# A stream cut short names the byte; a wrong signature too.
string(ASCII 6 len6)
file(WRITE ${WORK}/cut.bin "TPF0${len6}TImage${len6}Im")
expect_run(1 "cut.bin: Error reading the stream at byte 11: Component name runs past the end"
           to-text ${WORK}/cut.bin)
file(WRITE ${WORK}/signature.bin "TPX0")
expect_run(1 "at byte 0: Invalid stream format" to-text ${WORK}/signature.bin)

# A text that cannot be converted names line and column once, and writes no
# output file.
function(expect_refused name text stderr_match)
  file(WRITE ${WORK}/${name}.txt "${text}")
  expect_run(1 "^zorumi-form: [^\n]*${name}.txt:${stderr_match}\n$"
             to-binary ${WORK}/${name}.txt ${WORK}/${name}.bin)
  if(EXISTS ${WORK}/${name}.bin)
    message(FATAL_ERROR "to-binary wrote an output file for ${name}.txt")
  endif()
endfunction()

# A text that converts, and reads back from the stream as `expected_text`.
function(expect_text_round_trip name text expected_text)
  file(WRITE ${WORK}/${name}.txt "${text}")
  expect_run(0 "^$" to-binary ${WORK}/${name}.txt ${WORK}/${name}.bin)
  expect_run(0 "^$" to-text ${WORK}/${name}.bin)
  if(NOT last_out STREQUAL expected_text)
    message(FATAL_ERROR "${name}.txt came back as:\n${last_out}")
  endif()
endfunction()

expect_refused(broken "object Form1: TTestForm\n  Left = 'open\nend\n"
               "2:10: Unterminated string")
# A class name too long for a record's first byte is refused at its place; one
# byte shorter converts and reads back.
string(REPEAT "x" 239 long_tail)
expect_refused(long "object P: T${long_tail}\nend\n" "1:11: Class name longer than 239 characters")
string(REPEAT "x" 238 long_tail)
expect_text_round_trip(longest "object P: T${long_tail}\nend\n" "object P: T${long_tail}\nend\n")
# Hexadecimal integers read as their values; text is written in decimal.
expect_text_round_trip(hex "object P: TProbe\n  Color = $00FF00\nend\n"
                       "object P: TProbe\n  Color = 65280\nend\n")

# Missing input files and wrong usage.
expect_run(1 "nothing.bin: cannot read the file" to-text ${WORK}/nothing.bin)
expect_run(2 "^usage: zorumi-form to-text BIN \\| to-binary TXT OUT \\| pack MANIFEST OUT \\| dump-embedded OUT")
expect_run(2 "^usage: " to-text)
expect_run(2 "^usage: " to-binary ${FIXTURES}/Form1.txt)
expect_run(2 "^usage: " convert ${FIXTURES}/Form1.bin)
expect_run(2 "^usage: " dump-embedded)

# The stored form the program carries is the one the build packed from the
# manifest, byte for byte, and packing the manifest by hand gives it again.
expect_run(0 "^$" dump-embedded ${WORK}/embedded.bin)
expect_run(0 "^$" pack ${MANIFEST} ${WORK}/packed.bin)
foreach(made embedded packed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILT_FORM} ${WORK}/${made}.bin
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${made}.bin differs from the stored form the build packed")
  endif()
endforeach()
# ... and reads as text naming the main window.
expect_run(0 "^$" to-text ${WORK}/embedded.bin)
if(NOT last_out MATCHES "^object Form1: TForm1\n")
  message(FATAL_ERROR "to-text of the stored form does not open with the main window")
endif()

# A manifest naming a missing asset names the manifest's line and the file.
file(WRITE ${WORK}/bad-form.txt "object Form1: TForm1\n  Icon.Data = {icon 'none.ico' '32x32'}\nend\n")
expect_run(1 "bad-form.txt:2:[0-9]+: .*none.ico" pack ${WORK}/bad-form.txt ${WORK}/bad.bin)
