# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after it has built the .deb (CPACK_POST_BUILD_SCRIPTS).
# CPack gives a package postinst and postrm scripts that run ldconfig
# whenever it ships shared objects under /usr/lib. Ours are private to the
# board (/usr/lib/pindoro, loaded by path, not through the linker's cache),
# so ldconfig never needs them; and a package with a postrm stays behind in
# dpkg's "rc" state after `apt-get remove`. This repacks the .deb without
# the two scripts, when they hold nothing but that ldconfig call.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  foreach(script postinst postrm)
    set(path "${tree}/DEBIAN/${script}")
    if(NOT EXISTS "${path}")
      continue()
    endif()
    file(STRINGS "${path}" lines)
    list(FILTER lines EXCLUDE REGEX "^#!|^set -e$|ldconfig|^[ \t]*$|^(if|fi)")
    if(lines)
      message(FATAL_ERROR "${script} does more than run ldconfig: ${lines}")
    endif()
    file(REMOVE "${path}")
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group -b "${tree}" "${deb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
