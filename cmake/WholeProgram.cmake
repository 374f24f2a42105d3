# Whole-program optimisation for the programs whose frames are measured.
#
# A frame of play runs through many small functions across the rooms (the
# game's step, the canvas, the image list, the event loop, the showing), and
# after the 12 ms the process sleeps between frames they are all cold. Linked
# as one program, the compiler inlines across those files and lays out less
# code, which the game's play measurably pays for.
#
# Every object is compiled with both its intermediate form and its machine code
# (fat objects). The programs marked with zb_whole_program() link from the
# intermediate form; every other program (the tests above all) links the
# machine code at once, as without this, and links no slower for it.
# The marked programs are compiled as one partition, so that the functions a
# frame calls are laid out near their callers (a frame fetches some 14 fewer
# cache lines of code than from many partitions linked in turn), and every
# object calls the shared libraries (the toolkit, the X library) through the
# global offset table, not through stubs of its own.
# Optimised native builds with GCC only: not under the sanitizers or the fuzzer,
# not in the web or Windows builds.
option(ZB_WHOLE_PROGRAM "Link the game and its measured companions with link-time optimisation" ON)

set(zb_whole_program_active OFF)
if(ZB_WHOLE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT ZB_SANITIZE
   AND NOT ZB_BUILD_FUZZ AND NOT EMSCRIPTEN AND NOT WIN32
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT zb_ipo_supported OUTPUT zb_ipo_output LANGUAGES CXX)
  if(zb_ipo_supported)
    set(zb_whole_program_active ON)
  else()
    message(STATUS "Link-time optimisation is not available here: ${zb_ipo_output}")
  endif()
endif()

if(zb_whole_program_active)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-flto=auto> $<$<COMPILE_LANGUAGE:CXX>:-ffat-lto-objects>
                      $<$<COMPILE_LANGUAGE:CXX>:-fno-plt>)
  # GCC links from the intermediate form whenever an object carries one, unless
  # told not to: only the marked programs do.
  add_link_options("$<IF:$<BOOL:$<TARGET_PROPERTY:ZB_WHOLE_PROGRAM>>,-flto=auto;-flto-partition=one,-fno-lto>")
endif()

# Marks programs to be linked as a whole (a no-op where it is not active).
function(zb_whole_program)
  if(zb_whole_program_active)
    set_target_properties(${ARGN} PROPERTIES ZB_WHOLE_PROGRAM ON)
  endif()
endfunction()
