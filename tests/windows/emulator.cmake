# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Windows test programs run under Wine through wine-run.sh, each in a prefix
# of its own, taking Qt's and the compiler's DLLs from where they were built
# and, with the offscreen platform plug-in, the board's fonts from the host.
if(NOT CMAKE_CROSSCOMPILING)
  return() # built on Windows: the tests run as they are
endif()
get_property(runtime_dirs GLOBAL PROPERTY PINDORO_WINDOWS_RUNTIME_DIRS)
set(fonts ${CMAKE_BINARY_DIR}/tests/fonts)
file(MAKE_DIRECTORY ${fonts})
file(GLOB host_fonts /usr/share/fonts/truetype/arphic/ukai.ttc
  /usr/share/fonts/truetype/lato/Lato-*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf)
foreach(font ${host_fonts})
  get_filename_component(name ${font} NAME)
  file(CREATE_LINK ${font} ${fonts}/${name} SYMBOLIC)
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh
  --fonts ${fonts} --path ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
foreach(dir ${runtime_dirs})
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR --path ${dir})
endforeach()
