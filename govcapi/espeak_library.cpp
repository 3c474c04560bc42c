#include "govcapi/espeak_library.h"

#include <algorithm>
#include <array>
#include <dlfcn.h>

namespace govcapi
{
namespace
{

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
EspeakLibrary::EspeakLibrary()
    : handle_(dlopen(EspeakLibraryName, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE))
{
    if (!handle_)
        return;
    void* library = handle_.get();
    const std::array<bool, 6> found = {
        Bind(library, "espeak_Initialize", initialize),
        Bind(library, "espeak_SetVoiceByName", setVoiceByName),
        Bind(library, "espeak_SetSynthCallback", setSynthCallback),
        Bind(library, "espeak_Synth", synth),
        Bind(library, "espeak_TextToPhonemes", textToPhonemes),
        Bind(library, "espeak_Terminate", terminate),
    };
    complete_ = std::all_of(found.begin(), found.end(), [](bool f) { return f; });
}

} // namespace govcapi
