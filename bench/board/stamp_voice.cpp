// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// A voice library for the bench that notes when the board calls it. Each call
// is stamped on entry with CLOCK_MONOTONIC (the clock the probe reads too)
// and appended to the file named by PINDORO_BENCH_VOICE_LOG as
// "stop <ns>" or "text <ns>". When PINDORO_BENCH_REAL_VOICE names a voice
// library, every call is handed on to it, so the real speech cost is in.

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace
{

using StopFn = void (*)();
using TextFn = void (*)(const char*);

long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Opened when the board loads this library, not on the first call, so that
// no call pays for it.
class Forward
{
public:
    Forward()
    {
        if (const char* path = std::getenv("PINDORO_BENCH_VOICE_LOG"))
            log_ = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (const char* real = std::getenv("PINDORO_BENCH_REAL_VOICE")) {
            handle_ = dlopen(real, RTLD_NOW | RTLD_LOCAL);
            if (handle_) {
                stop_ = reinterpret_cast<StopFn>(dlsym(handle_, "GOIME_stopSpeech"));
                text_ = reinterpret_cast<TextFn>(dlsym(handle_, "GOIME_speechText"));
            }
        }
    }
    ~Forward()
    {
        if (handle_)
            dlclose(handle_);
        if (log_ >= 0)
            close(log_);
    }
    Forward(const Forward&) = delete;
    Forward& operator=(const Forward&) = delete;

    void note(const char* what, long long ns) const
    {
        if (log_ < 0)
            return;
        char line[64];
        const int n = std::snprintf(line, sizeof line, "%s %lld\n", what, ns);
        if (n > 0 && write(log_, line, static_cast<size_t>(n)) < 0)
            return;
    }
    void stop() const
    {
        if (stop_)
            stop_();
    }
    void text(const char* big5) const
    {
        if (text_)
            text_(big5);
    }

private:
    int log_ = -1;
    void* handle_ = nullptr;
    StopFn stop_ = nullptr;
    TextFn text_ = nullptr;
};

const Forward forward;

} // namespace

extern "C" void GOIME_stopSpeech()
{
    const long long ns = NowNs();
    forward.stop();
    forward.note("stop", ns);
}

extern "C" void GOIME_speechText(const char* big5)
{
    const long long ns = NowNs();
    forward.text(big5);
    forward.note("text", ns);
}
