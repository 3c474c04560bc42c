# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the shipped files into a fresh staging folder and strips the
# programs and DLLs among them, where the toolchain has a strip.
#   cmake -DSTAGE=<folder> -DFILES=<into=from;...> -DSTRIP=<strip> -P stage.cmake
file(REMOVE_RECURSE "${STAGE}")
foreach(entry ${FILES})
  string(REGEX REPLACE "^([^=]+)=(.*)$" "\\1" into "${entry}")
  string(REGEX REPLACE "^([^=]+)=(.*)$" "\\2" from "${entry}")
  get_filename_component(folder "${STAGE}/${into}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${from}" "${STAGE}/${into}")
  if(STRIP AND into MATCHES "\\.(exe|dll)$")
    execute_process(COMMAND "${STRIP}" --strip-unneeded "${STAGE}/${into}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
