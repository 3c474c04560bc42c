# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The notices shipped in licenses\ beside pindoro.exe, one folder for each
# part: the project's own, Qt's and the mingw-w64 runtime's. Included by
# CMakeLists.txt once runtime_dlls is known; adds the folders to
# shipped_folders and their files to shipped_licenses/<part>. Also finds
# the source packages the source archive takes (qt_source_package,
# espeak_source_packages).
set(notices ${CMAKE_CURRENT_BINARY_DIR}/notices)
set(PINDORO_SOURCE_ARCHIVE_NAME pindoro-${PROJECT_VERSION}-source.tar)

# Windows editors want a .txt name and CRLF line ends.
function(pindoro_notice from to)
  file(READ "${from}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${notices}/${to}" "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${from}")
endfunction()

pindoro_notice(${PROJECT_SOURCE_DIR}/LICENSE pindoro/COPYING.txt)
file(WRITE ${notices}/pindoro/README.txt.in [=[
Pindoro @PROJECT_VERSION@
Copyright (C) 2026 Tessivar <pindoro@tessivar.example>

Pindoro is free software: you can redistribute it and/or modify it under
the terms of the GNU General Public License as published by the Free
Software Foundation, either version 3 of the License, or (at your option)
any later version (COPYING.txt).

Pindoro is distributed in the hope that it will be useful, but WITHOUT ANY
WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS
FOR A PARTICULAR PURPOSE. See the GNU General Public License for more
details.

Its complete source, with Qt's and how to build them, is in
@PINDORO_SOURCE_ARCHIVE_NAME@, published beside the setup program; Tessivar
also sends it on request. The notices of the other parts shipped with
Pindoro are in the folders beside this one.
]=])
configure_file(${notices}/pindoro/README.txt.in ${notices}/pindoro/README.txt @ONLY NEWLINE_STYLE CRLF)
set(shipped_licenses/pindoro ${notices}/pindoro/README.txt ${notices}/pindoro/COPYING.txt)

# Qt: its licence and the notices of what is built into it, from the
# source Qt for Windows was built from: here, the Debian source package
# scripts/windows/build-qt.sh keeps beside it in the cache; in a native
# build on Windows, the kit's source (-DPINDORO_QT_SOURCE_TREE=...\Src\qtbase).
find_program(PINDORO_DPKG_QUERY dpkg-query)
set(qt_debian_version "")
if(PINDORO_DPKG_QUERY)
  execute_process(COMMAND ${PINDORO_DPKG_QUERY} -W -f=\${Version} qt6-base-dev
    OUTPUT_VARIABLE qt_debian_version OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
get_filename_component(qt_cache "${PINDORO_WINDOWS_QT}" DIRECTORY)
set(qt_source_package "${qt_cache}/source/${qt_debian_version}")
file(GLOB qt_default_tree LIST_DIRECTORIES true "${qt_source_package}/qt6-base-*")
list(FILTER qt_default_tree EXCLUDE REGEX "\\.(tar\\..*|dsc)$")
set(PINDORO_QT_SOURCE_TREE "${qt_default_tree}" CACHE PATH
  "Source tree of the Qt base that Qt for Windows was built from (its notices ship)")
set(qt_source_tree "${PINDORO_QT_SOURCE_TREE}")
if(NOT EXISTS "${qt_source_tree}/LICENSES/LGPL-3.0-only.txt")
  message(FATAL_ERROR "No Qt source in '${qt_source_tree}': Qt's DLLs may not ship without "
    "its notices (set PINDORO_QT_SOURCE_TREE to the qtbase source Qt was built from)")
endif()
if(NOT EXISTS "${qt_source_package}" OR NOT qt_debian_version)
  set(qt_source_package "")
endif()
find_program(PINDORO_PYTHON3 NAMES python3 REQUIRED)
execute_process(COMMAND ${PINDORO_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/qt-notices.py
    ${qt_source_tree} ${Qt6Core_VERSION} "${qt_debian_version}" ${PINDORO_SOURCE_ARCHIVE_NAME} ${notices}/qt
  OUTPUT_VARIABLE qt_notices OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" qt_notices "${qt_notices}")
list(TRANSFORM qt_notices PREPEND ${notices}/qt/)
set(shipped_licenses/qt ${qt_notices})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/qt-notices.py)

# The compiler's runtime: the copyright file of each Debian package that a
# shipped runtime DLL, or the start-up code linked into pindoro.exe, comes
# from (the GCC runtime with its library exception, winpthreads, the
# mingw-w64 CRT).
set(runtime_files ${runtime_dlls})
if(NOT runtime_files)
  # Microsoft's compiler: its runtime is Windows' own.
  set(runtime_packages "")
elseif(NOT PINDORO_DPKG_QUERY)
  message(WARNING "No notices of the compiler's runtime: they come from Debian's packages; "
    "put those of your kit beside the program by hand")
  set(runtime_files "")
endif()
if(runtime_files)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=crt2.o
    OUTPUT_VARIABLE crt OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(crt "${crt}" REALPATH)
  list(APPEND runtime_files "${crt}")
endif()
set(shipped_licenses/mingw-w64 "")
set(runtime_packages "")
foreach(file ${runtime_files})
  execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE owner
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  string(REGEX REPLACE ":.*" "" package "${owner}")
  if(NOT status EQUAL 0 OR NOT EXISTS /usr/share/doc/${package}/copyright)
    message(FATAL_ERROR "No Debian copyright file for ${file} (package '${package}')")
  endif()
  list(APPEND runtime_packages ${package})
endforeach()
list(REMOVE_DUPLICATES runtime_packages)
set(runtime_readme "The runtime of the mingw-w64 compiler pindoro.exe is built with, as\n"
  "shipped beside it, with the copyright file of each Debian package it comes from:\n\n")
foreach(package ${runtime_packages})
  execute_process(COMMAND dpkg-query -W -f=\${Version} ${package} OUTPUT_VARIABLE version)
  pindoro_notice(/usr/share/doc/${package}/copyright mingw-w64/${package}.txt)
  list(APPEND shipped_licenses/mingw-w64 ${notices}/mingw-w64/${package}.txt)
  string(APPEND runtime_readme "  ${package}.txt: Debian's ${package} ${version}\n")
endforeach()
string(APPEND runtime_readme "
libgcc_s_dw2-1.dll and libstdc++-6.dll are GCC's runtime, licensed under the
GNU GPL version 3 with the GCC Runtime Library Exception (in the gcc file
above). libwinpthread-1.dll is mingw-w64's winpthreads, and the start-up
code in pindoro.exe mingw-w64's CRT, under the licences the mingw-w64 file
lists.
")
string(REPLACE "\n" "\r\n" runtime_readme "${runtime_readme}")
if(runtime_packages)
  file(WRITE ${notices}/mingw-w64/README.txt "${runtime_readme}")
  list(PREPEND shipped_licenses/mingw-w64 ${notices}/mingw-w64/README.txt)
endif()

list(APPEND shipped_folders licenses/pindoro licenses/qt)
if(shipped_licenses/mingw-w64)
  list(APPEND shipped_folders licenses/mingw-w64)
endif()

# espeak-ng's source package, where the Windows voice was built from one
# (scripts/windows/build-espeak.sh keeps it in the cache the same way).
get_filename_component(cache_root "${qt_cache}" DIRECTORY)
file(GLOB espeak_source_packages LIST_DIRECTORIES true "${cache_root}/espeak-ng-windows/source/*")
foreach(entry ${espeak_source_packages})
  if(NOT IS_DIRECTORY "${entry}")
    list(REMOVE_ITEM espeak_source_packages "${entry}")
  endif()
endforeach()
