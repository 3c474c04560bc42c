# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# pindoro_add_test(<name> LABEL <label>...
#                  [SOURCES <file>...]        build PROGRAM from these, with tests/support
#                  [LINK <target>...]         what it links: pindoro_app and Qt Test unless given
#                  [PROGRAM <target>]         the program run, <name> unless given
#                  [ARGS <arg>...]            its arguments
#                  [COMMAND <command>...]     run this instead of a program of ours
#                  [ENVIRONMENT <var=value>...]
#                  [SCREENS <file>]           the offscreen platform's screens, a
#                                             1024x768 one unless given
#                  [TIMEOUT <seconds>] [SKIP_RETURN_CODE <code>])
# Programs of ours run on Qt's offscreen platform, on a 1024x768 screen (its
# own 800x600 is smaller than the board's layout), and find the recording
# voices through PINDORO_TEST_VOICES.
function(pindoro_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROGRAM;TIMEOUT;SKIP_RETURN_CODE;SCREENS"
    "LABEL;SOURCES;LINK;ARGS;COMMAND;ENVIRONMENT")
  if(NOT arg_LABEL)
    message(FATAL_ERROR "pindoro_add_test(${name}): LABEL missing")
  endif()
  if(NOT arg_PROGRAM)
    set(arg_PROGRAM ${name})
  endif()
  if(NOT arg_SCREENS)
    set(arg_SCREENS ${PINDORO_TEST_SCREEN})
  endif()
  if(arg_SOURCES)
    if(NOT arg_LINK)
      set(arg_LINK pindoro_app Qt6::Test)
    endif()
    add_executable(${arg_PROGRAM} ${arg_SOURCES})
    target_link_libraries(${arg_PROGRAM} PRIVATE ${arg_LINK})
    target_include_directories(${arg_PROGRAM} PRIVATE ${PINDORO_TEST_SOURCE_DIR}/support)
    target_compile_definitions(${arg_PROGRAM} PRIVATE
      PINDORO_TEST_VOICES="${PINDORO_TEST_VOICES_DIR}")
    if(NOT WIN32)
      # Started by hand, the program takes the same screen (a Windows path's
      # colon cannot stand in the platform's options).
      target_sources(${arg_PROGRAM} PRIVATE ${PINDORO_TEST_SOURCE_DIR}/support/offscreen_screen.cpp)
      target_compile_definitions(${arg_PROGRAM} PRIVATE
        PINDORO_TEST_SCREEN="${arg_SCREENS}")
    endif()
    set_target_properties(${arg_PROGRAM} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PINDORO_TEST_BIN_DIR})
    add_dependencies(${arg_PROGRAM} ${PINDORO_TEST_VOICE_TARGETS})
  endif()
  if(arg_COMMAND)
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
  else()
    add_test(NAME ${name} COMMAND ${arg_PROGRAM} ${arg_ARGS})
    # Named from the test's working folder: the platform's options are split
    # at colons, so a Windows path cannot be given.
    get_filename_component(screens_name ${arg_SCREENS} NAME)
    get_filename_component(screens_folder ${arg_SCREENS} DIRECTORY)
    if(NOT screens_folder STREQUAL CMAKE_CURRENT_BINARY_DIR)
      configure_file(${arg_SCREENS} ${CMAKE_CURRENT_BINARY_DIR}/${screens_name} COPYONLY)
    endif()
    list(PREPEND arg_ENVIRONMENT QT_QPA_PLATFORM=offscreen:configfile=${screens_name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${arg_LABEL}")
  if(arg_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_SKIP_RETURN_CODE)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${arg_SKIP_RETURN_CODE})
  endif()
endfunction()
