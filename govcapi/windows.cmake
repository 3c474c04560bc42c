# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# govcapi.dll for Windows: espeak-ng linked in (built by
# scripts/windows/build-espeak.sh, which scripts/build-windows.sh passes as
# PINDORO_WINDOWS_ESPEAK), sound through waveOut, its data in a folder beside it.
set(PINDORO_WINDOWS_ESPEAK "" CACHE PATH "espeak-ng for Windows (scripts/windows/build-espeak.sh)")
if(NOT EXISTS "${PINDORO_WINDOWS_ESPEAK}/lib/libespeak-ng.a")
  message(FATAL_ERROR "No espeak-ng for Windows: configure with "
    "-DPINDORO_WINDOWS_ESPEAK=$(scripts/windows/build-espeak.sh), as scripts/build-windows.sh does")
endif()
set(espeak ${PINDORO_WINDOWS_ESPEAK})

add_library(govcapi_core STATIC
  ${govcapi_shared_sources}
  espeak_data_win.cpp
  espeak_library_win.cpp
  waveout_output.cpp
)
set_target_properties(govcapi_core PROPERTIES AUTOMOC OFF)
target_include_directories(govcapi_core PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(govcapi_core SYSTEM PUBLIC ${espeak}/include)
# espeak-ng's header marks its entries as imported from a DLL unless told
# they are defined here, as they are: the library is linked in.
target_compile_definitions(govcapi_core PUBLIC LIBESPEAK_NG_EXPORT=1 UNICODE _UNICODE)
target_link_libraries(govcapi_core PUBLIC pindoro_big5
  ${espeak}/lib/libespeak-ng.a ${espeak}/lib/libucd.a Threads::Threads winmm)

# Self-contained: the compiler's runtime and threads are linked in, so that
# the DLL needs only Windows' own DLLs and winmm wherever it is put.
add_library(govcapi SHARED entries.cpp)
set_target_properties(govcapi PROPERTIES PREFIX "" OUTPUT_NAME govcapi AUTOMOC OFF)
target_link_libraries(govcapi PRIVATE govcapi_core)
# --kill-at: the __stdcall entries under their plain names only.
target_link_options(govcapi PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--kill-at)

# The data beside the DLL, and espeak-ng's licence and notices where the
# setup installs them.
add_custom_command(TARGET govcapi POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${espeak}/espeak-ng-data
          $<TARGET_FILE_DIR:govcapi>/espeak-ng-data
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${espeak}/licenses
          $<TARGET_FILE_DIR:govcapi>/licenses/espeak-ng
  VERBATIM)
file(GLOB_RECURSE govcapi_data_files RELATIVE ${espeak} ${espeak}/espeak-ng-data/*)
file(GLOB govcapi_licence_files ${espeak}/licenses/*)
set_property(GLOBAL PROPERTY PINDORO_ESPEAK_DATA_FILES "${govcapi_data_files}")
set_property(GLOBAL PROPERTY PINDORO_ESPEAK_LICENCE_FILES "${govcapi_licence_files}")
