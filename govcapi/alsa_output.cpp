// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/alsa_output.h"

#include <dlfcn.h>
#include <optional>

namespace govcapi
{
namespace
{

// The few libasound entries used, with the ABI values of its enums (stable
// since ALSA 1.0); loading it at run time keeps it an optional dependency.
struct snd_pcm_t;
using Frames = unsigned long;
using SignedFrames = long;
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
constexpr int PcmStreamPlayback = 0;
constexpr int PcmNonBlock = 1;
constexpr int PcmFormatS16Le = 2;
constexpr int PcmAccessRwInterleaved = 3;
constexpr int PcmTypeIoplug = 28;
constexpr int PcmTypeExtplug = 29;

struct Alsa {
    int (*open)(snd_pcm_t**, const char*, int, int) = nullptr;
    int (*nonblock)(snd_pcm_t*, int) = nullptr;
    int (*setParams)(snd_pcm_t*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
    SignedFrames (*writei)(snd_pcm_t*, const void*, Frames) = nullptr;
    int (*recover)(snd_pcm_t*, int, int) = nullptr;
    int (*delay)(snd_pcm_t*, SignedFrames*) = nullptr;
    int (*drop)(snd_pcm_t*) = nullptr;
    int (*prepare)(snd_pcm_t*) = nullptr;
    int (*drain)(snd_pcm_t*) = nullptr;
    SignedFrames (*rewindable)(snd_pcm_t*) = nullptr;
    SignedFrames (*rewind)(snd_pcm_t*, Frames) = nullptr;
    int (*type)(snd_pcm_t*) = nullptr;
    int (*close)(snd_pcm_t*) = nullptr;
    int (*setErrorHandler)(ErrorHandler) = nullptr;
    int (*forgetConfig)() = nullptr;

    bool complete() const
    {
        return open && nonblock && setParams && writei && recover && delay && drop && prepare &&
               drain && rewindable && rewind && type && close && setErrorHandler && forgetConfig;
    }
};

template <typename F> void Bind(void* library, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(dlsym(library, name));
}

// ALSA and its plug-ins report every failed open on stderr, which ends up in
// the desktop's session log: a machine without sound would log a few lines
// for every phrase. The library is silent by design.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Loaded once and never unloaded: ALSA's plug-ins (PulseAudio's among them)
// keep threads and handlers that must outlive any unload of this library.
const Alsa* LoadAlsa()
{
    static const Alsa alsa = [] {
        Alsa a;
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!library)
            return a;
        Bind(library, "snd_pcm_open", a.open);
        Bind(library, "snd_pcm_nonblock", a.nonblock);
        Bind(library, "snd_pcm_set_params", a.setParams);
        Bind(library, "snd_pcm_writei", a.writei);
        Bind(library, "snd_pcm_recover", a.recover);
        Bind(library, "snd_pcm_delay", a.delay);
        Bind(library, "snd_pcm_drop", a.drop);
        Bind(library, "snd_pcm_prepare", a.prepare);
        Bind(library, "snd_pcm_drain", a.drain);
        Bind(library, "snd_pcm_rewindable", a.rewindable);
        Bind(library, "snd_pcm_rewind", a.rewind);
        Bind(library, "snd_pcm_type", a.type);
        Bind(library, "snd_pcm_close", a.close);
        Bind(library, "snd_lib_error_set_handler", a.setErrorHandler);
        Bind(library, "snd_config_update_free_global", a.forgetConfig);
        if (a.setErrorHandler)
            a.setErrorHandler(IgnoreAlsaMessage);
        return a;
    }();
    return alsa.complete() ? &alsa : nullptr;
}

// A short device buffer: a write waits at most about this long, so a cut is
// noticed quickly, and a drop has little to throw away.
constexpr unsigned BufferMicroseconds = 80000;

// A sound server that went away leaves a device whose writes fail while its
// recovery reports success (PipeWire's plug-in does so): a chunk that needs
// more recoveries than this, or this many chunks in a row that need one,
// mean the device is gone. A single underrun costs one recovery.
constexpr int RecoveriesPerChunk = 2;
constexpr int TroubledChunksInARow = 3;

class AlsaOutput final : public AudioOutput
{
public:
    ~AlsaOutput() override { Release(); }

    bool Open(int sampleRate) override
    {
        if (pcm_)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (failedAt_ && now - *failedAt_ < AlsaRetryDelay)
            return false;
        alsa_ = LoadAlsa();
        // Which device "default" leads to was settled when ALSA first read
        // its configuration (Debian's picks PulseAudio only if a server
        // answered then); after a failure it is read afresh, so a server
        // started since is found.
        if (alsa_ && failedAt_)
            alsa_->forgetConfig();
        if (alsa_ && OpenDevice(sampleRate)) {
            failedAt_.reset();
            rate_ = sampleRate;
            troubledChunks_ = 0;
            return true;
        }
        failedAt_ = now;
        return false;
    }

    bool isOpen() const override { return pcm_ != nullptr; }

    bool Write(const std::int16_t* samples, std::size_t count) override
    {
        int recoveries = 0;
        while (pcm_ && count > 0) {
            const SignedFrames written = alsa_->writei(pcm_, samples, count);
            if (written >= 0) {
                samples += written;
                count -= static_cast<std::size_t>(written);
                continue;
            }
            if (++recoveries > RecoveriesPerChunk ||
                alsa_->recover(pcm_, static_cast<int>(written), 1) < 0) {
                Fail();
                return false;
            }
        }
        troubledChunks_ = recoveries > 0 ? troubledChunks_ + 1 : 0;
        if (troubledChunks_ >= TroubledChunksInARow)
            Fail();
        return pcm_ != nullptr;
    }

    std::chrono::microseconds Queued() override
    {
        SignedFrames frames = 0;
        if (!pcm_ || alsa_->delay(pcm_, &frames) < 0 || frames <= 0 || rate_ <= 0)
            return {};
        return std::chrono::microseconds(frames * 1000000LL / rate_);
    }

    void Drop() override
    {
        if (!pcm_)
            return;
        alsa_->drop(pcm_);
        alsa_->prepare(pcm_);
    }

    // Rewound where the device lets the samples not yet heard be written
    // anew, so that it plays on without a gap; else dropped. A plug-in of a
    // sound server has handed its samples on as they came, and rewinds only
    // its own pointer: the server would play them all the same.
    std::size_t TakeBack() override
    {
        if (!pcm_)
            return 0;
        const int type = alsa_->type(pcm_);
        const SignedFrames rewindable =
            type == PcmTypeIoplug || type == PcmTypeExtplug ? 0 : alsa_->rewindable(pcm_);
        if (rewindable > 0) {
            const SignedFrames back = alsa_->rewind(pcm_, Frames(rewindable));
            if (back > 0)
                return std::size_t(back);
        }
        SignedFrames queued = 0;
        if (alsa_->delay(pcm_, &queued) < 0)
            queued = 0;
        Drop();
        return queued > 0 ? std::size_t(queued) : 0;
    }

    void PlayOut() override
    {
        if (!pcm_ || Queued() <= std::chrono::microseconds(0))
            return;
        alsa_->drain(pcm_);
        alsa_->prepare(pcm_);
    }

    // Stopped rather than left to run dry: a server keeps asking a running
    // stream for samples, waking the process all the while.
    void Pause() override { Drop(); }

    void Close() override
    {
        if (!pcm_)
            return;
        // A paused device has nothing to play out (and some plug-ins wait
        // for a start that never comes when asked to drain it).
        if (Queued() > std::chrono::microseconds(0))
            alsa_->drain(pcm_);
        Release();
    }

private:
    bool OpenDevice(int sampleRate)
    {
        snd_pcm_t* pcm = nullptr;
        // Opened without waiting (a busy device must not hold the worker),
        // then switched to blocking writes, which pace the synthesis.
        if (alsa_->open(&pcm, "default", PcmStreamPlayback, PcmNonBlock) < 0)
            return false;
        if (alsa_->nonblock(pcm, 0) < 0 ||
            alsa_->setParams(pcm, PcmFormatS16Le, PcmAccessRwInterleaved, 1,
                             static_cast<unsigned>(sampleRate), 1, BufferMicroseconds) < 0) {
            alsa_->close(pcm);
            return false;
        }
        pcm_ = pcm;
        return true;
    }

    // Closes a device that stopped working; the next open waits as after a
    // failed one.
    void Fail()
    {
        Release();
        failedAt_ = std::chrono::steady_clock::now();
    }

    void Release()
    {
        if (pcm_)
            alsa_->close(pcm_);
        pcm_ = nullptr;
    }

    const Alsa* alsa_ = nullptr;
    snd_pcm_t* pcm_ = nullptr;
    int rate_ = 0;
    int troubledChunks_ = 0;
    std::optional<std::chrono::steady_clock::time_point> failedAt_;
};

} // namespace

std::unique_ptr<AudioOutput> MakeAlsaOutput()
{
    return std::make_unique<AlsaOutput>();
}

std::unique_ptr<AudioOutput> MakeDeviceOutput()
{
    return MakeAlsaOutput();
}

} // namespace govcapi
