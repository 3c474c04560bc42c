#include "platform/shared_library.h"

#include <windows.h>

SharedLibrary SharedLibrary::Open(const std::string& path)
{
    // A full path is required; LOAD_WITH_ALTERED_SEARCH_PATH makes the
    // library's own dependencies resolve from its folder first.
    const bool absolute = (path.size() > 2 && path[1] == ':') || path.rfind("\\\\", 0) == 0;
    if (!absolute)
        return {};
    return SharedLibrary(LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

bool SharedLibrary::FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void* SharedLibrary::Symbol(const char* name) const
{
    return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name))
                   : nullptr;
}

void SharedLibrary::reset()
{
    if (handle_)
        FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
}
