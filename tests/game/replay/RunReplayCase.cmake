# Runs zorumi-replay on one case folder and compares what it does with what the
# folder expects:
#   script.replay  the script (missing: the tool is given a name it cannot read)
#   args.txt       extra arguments before the script, one a line (optional)
#   stdin          present: the script is fed on standard input as "-"
#   stdout.txt     the exact standard output
#   exit.txt       the exit code (optional, default 0)
#   stderr.txt     a regular expression standard error must match, which must
#                  then be one line (optional; without it standard error must be
#                  empty)
# Call: cmake -DTOOL=<zorumi-replay> -DCASE=<folder> -P RunReplayCase.cmake
set(args "")
if(EXISTS ${CASE}/args.txt)
  file(STRINGS ${CASE}/args.txt args)
endif()
if(EXISTS ${CASE}/stdin)
  execute_process(COMMAND ${TOOL} ${args} -
                  INPUT_FILE ${CASE}/script.replay
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
else()
  set(script ${CASE}/script.replay)
  if(NOT EXISTS ${script})
    set(script ${CASE}/no-such-script.replay)
  endif()
  execute_process(COMMAND ${TOOL} ${args} ${script}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
endif()

set(want_code 0)
if(EXISTS ${CASE}/exit.txt)
  file(STRINGS ${CASE}/exit.txt want_code)
endif()
if(NOT "${code}" STREQUAL "${want_code}")
  message(FATAL_ERROR "exit code ${code}, expected ${want_code}\nstderr: ${err}")
endif()

file(READ ${CASE}/stdout.txt want_out)
if(NOT "${out}" STREQUAL "${want_out}")
  message(FATAL_ERROR "standard output differs.\n--- got:\n${out}--- expected:\n${want_out}")
endif()

if(EXISTS ${CASE}/stderr.txt)
  file(STRINGS ${CASE}/stderr.txt want_err)
  if(NOT "${err}" MATCHES "${want_err}")
    message(FATAL_ERROR "standard error '${err}' does not match '${want_err}'")
  endif()
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT lines EQUAL 1)
    message(FATAL_ERROR "standard error holds ${lines} lines, expected one: ${err}")
  endif()
elseif(NOT "${err}" STREQUAL "")
  message(FATAL_ERROR "unexpected standard error: ${err}")
endif()
