// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/trusted_file.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int MostLinks = 40; // as the kernel allows on one path

bool Trusted(const struct stat& info)
{
    // Mode 0755 passes for root or the running user; 0775 fails on the group's write bit.
    const bool owner = info.st_uid == 0 || info.st_uid == geteuid();
    return owner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool TrustedAt(const std::string& path)
{
    struct stat info {
    };
    return stat(path.c_str(), &info) == 0 && Trusted(info);
}

// Empty names are dropped: "/a//b/" gives "a" and "b". The leading slash is lost, so callers check
// for it themselves.
std::deque<std::string> Components(const std::string& path)
{
    std::deque<std::string> parts;
    std::string::size_type from = 0;
    while (from <= path.size()) {
        const std::string::size_type to = std::min(path.find('/', from), path.size());
        if (to > from)
            parts.push_back(path.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

std::string Parent(const std::string& folder)
{
    const std::string::size_type slash = folder.rfind('/');
    // "/usr/lib" gives "/usr", "/usr" gives "/", and the root is its own parent.
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

} // namespace

bool OnlyOwnerCanChange(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return false;
    // Walks the path one name at a time from the root, as the kernel does, so
    // that a link is judged where it lies and again where it leads.
    std::deque<std::string> rest = Components(path);
    std::string at = "/";
    if (!TrustedAt(at))
        return false;
    // Counted over the whole walk, so links that lead to each other end in a refusal at the 41st.
    int links = 0;
    while (!rest.empty()) {
        const std::string name = rest.front();
        rest.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            // Cutting the last name off is right only because `at` never contains a link: names
            // are added to it after lstat has shown they are none.
            at = Parent(at);
            if (!TrustedAt(at))
                return false;
            continue;
        }
        const std::string next = Join(at, name);
        struct stat info {
        };
        // lstat describes the link itself, where stat would already have followed it.
        if (lstat(next.c_str(), &info) != 0)
            return false;
        if (!S_ISLNK(info.st_mode)) {
            if (!Trusted(info))
                return false;
            at = next;
            continue;
        }
        // A link's own mode means nothing; who owns it does.
        if ((info.st_uid != 0 && info.st_uid != geteuid()) || ++links > MostLinks)
            return false;
        char target[PATH_MAX];
        const ssize_t length = readlink(next.c_str(), target, sizeof target);
        // readlink adds no terminator and cuts silently, so a completely filled buffer may hold
        // only part of the target and is refused.
        if (length <= 0 || length == ssize_t(sizeof target))
            return false;
        const std::string to(target, std::size_t(length));
        std::deque<std::string> more = Components(to);
        // The target's names go ahead of those left: with "e" remaining, a link to "c/d" leaves
        // "c", "d", "e". A relative target continues from `at`, still the link's own folder.
        rest.insert(rest.begin(), more.begin(), more.end());
        if (to.front() == '/')
            at = "/";
    }
    return true;
}
