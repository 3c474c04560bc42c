// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/espeak_library.h"

#include <algorithm>
#include <array>
#include <dlfcn.h>
#include <string>

namespace govcapi
{
namespace
{

// The folder of the file holding this code, with its closing slash.
std::string OwnFolder()
{
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &self) || !self.dli_fname)
        return {};
    const std::string own = self.dli_fname;
    const std::size_t slash = own.rfind('/');
    return slash == std::string::npos ? std::string() : own.substr(0, slash + 1);
}

// espeak-ng as built with the board, beside this code (its data beside it:
// espeak_data_posix.cpp), else the system's, with the system's data.
void* OpenEspeak(int flags)
{
    const std::string own = OwnFolder();
    if (!own.empty()) {
        if (void* handle = dlopen((own + EspeakLibraryName).c_str(), flags))
            return handle;
    }
    return dlopen(EspeakLibraryName, flags);
}

template <typename F> bool Bind(void* library, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(dlsym(library, name));
    return entry != nullptr;
}

} // namespace

void EspeakLibrary::Closer::operator()(void* handle) const
{
    dlclose(handle);
}

// Lazy: espeak-ng's own calls into its dependencies (most of which bind at
// load anyway) are resolved when first made, which brings the first phrase a
// millisecond or two sooner.
EspeakLibrary::EspeakLibrary() : handle_(OpenEspeak(RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE))
{
    if (!handle_)
        return;
    void* library = handle_.get();
    const std::array<bool, 7> found = {
        Bind(library, "espeak_Initialize", initialize),
        Bind(library, "espeak_SetVoiceByName", setVoiceByName),
        Bind(library, "espeak_SetSynthCallback", setSynthCallback),
        Bind(library, "espeak_Synth", synth),
        Bind(library, "espeak_TextToPhonemes", textToPhonemes),
        Bind(library, "espeak_SetParameter", setParameter),
        Bind(library, "espeak_GetParameter", getParameter),
    };
    complete_ = std::all_of(found.begin(), found.end(), [](bool f) { return f; });
}

} // namespace govcapi
