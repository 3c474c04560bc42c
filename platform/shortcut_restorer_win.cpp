// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shortcut_restorer_win.h"

#include <string>

namespace
{

// A process attribute list that hands exactly these handles to the child.
class InheritedOnly
{
public:
    // The list keeps a pointer to `handles` rather than a copy, so the caller's array must outlive
    // this object.
    explicit InheritedOnly(HANDLE (&handles)[2])
    {
        SIZE_T size = 0;
        // Called without a buffer, this fails and only writes the bytes needed to `size`.
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size))
            return;
        // Set only once initialised, so the destructor never deletes a list that was not set up.
        list_ = list;
        ok_ = UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                        sizeof handles, nullptr, nullptr);
    }
    ~InheritedOnly()
    {
        if (list_)
            DeleteProcThreadAttributeList(list_);
    }
    InheritedOnly(const InheritedOnly&) = delete;
    InheritedOnly& operator=(const InheritedOnly&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return ok_ ? list_ : nullptr; }

private:
    std::string storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool ok_ = false;
};

} // namespace

// Every early return leaves process_ null, which is how started() reports the failure.
ShortcutRestorer::ShortcutRestorer(const std::wstring& program, HANDLE watched,
                                   ShortcutKeys::Flags saved)
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // Manual reset and not yet set: once Dismiss() sets it, it stays set, even if the child begins
    // waiting later.
    done_.reset(CreateEventW(&inheritable, TRUE, FALSE, nullptr));
    HANDLE copy = nullptr;
    // GetCurrentProcess() gives a pseudo-handle that would mean the child itself once there, so an
    // inheritable real handle is made, with the right to wait and no more.
    if (!done_ || !DuplicateHandle(GetCurrentProcess(), watched, GetCurrentProcess(), &copy,
                                   SYNCHRONIZE, TRUE, 0))
        return;
    const Handle watchedCopy(copy);
    HANDLE handles[2] = {copy, done_.get()};
    InheritedOnly inherited(handles);
    if (!inherited.list())
        return;
    std::wstring line = L"\"" + program + L"\"";
    // An inherited handle has the same value in the child, so plain decimal numbers are enough to
    // pass it.
    for (unsigned long long value : {reinterpret_cast<unsigned long long>(copy),
                                     reinterpret_cast<unsigned long long>(handles[1]),
                                     0ull + saved.sticky, 0ull + saved.filter, 0ull + saved.toggle})
        line += L" " + std::to_wstring(value);
    STARTUPINFOEXW start{};
    start.StartupInfo.cb = sizeof start;
    start.lpAttributeList = inherited.list();
    PROCESS_INFORMATION started{};
    // CreateProcessW may write into the command line, hence the mutable buffer; inheritance must
    // be TRUE for the handle list to work.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                        EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr, nullptr,
                        &start.StartupInfo, &started))
        return;
    CloseHandle(started.hThread);
    process_.reset(started.hProcess);
}

void ShortcutRestorer::Dismiss()
{
    if (done_)
        SetEvent(done_.get());
}
