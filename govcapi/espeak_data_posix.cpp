// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/espeak_data.h"

#include "govcapi/espeak_library.h"

#include <dlfcn.h>
#include <unistd.h>

namespace govcapi
{

// espeak-ng's data as its package installs it: beside the library on Debian,
// under /usr/share where it is built from source. Named explicitly, since
// espeak-ng would otherwise prefer a folder in the user's home (an empty or
// stale one silences the voice) or one named by the environment.
std::string EspeakDataPath(const EspeakLibrary& espeak)
{
    std::string besideLibrary;
    Dl_info where{};
    if (dladdr(reinterpret_cast<void*>(espeak.initialize), &where) && where.dli_fname) {
        const std::string file = where.dli_fname;
        besideLibrary = file.substr(0, file.rfind('/') + 1) + "espeak-ng-data";
    }
    for (const std::string& folder : {besideLibrary, std::string("/usr/share/espeak-ng-data"),
                                      std::string("/usr/local/share/espeak-ng-data")}) {
        if (!folder.empty() && access((folder + "/phontab").c_str(), R_OK) == 0)
            return folder;
    }
    return {};
}

} // namespace govcapi
