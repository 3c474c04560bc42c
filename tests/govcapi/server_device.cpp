// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// An ALSA plug-in standing for a sound server, loaded by the real libasound
// from a test's ALSA configuration. It plays at the pace of a real device
// (its poll descriptor is a timer) and keeps what it was given. The test, in
// the same process, starts and kills the "server" with test_server_set():
// with no server a device cannot be opened, and a device opened under an
// earlier server fails every write while its prepare still succeeds, as
// PipeWire's plug-in does once its server is gone.

#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/timerfd.h>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// 0: no server; otherwise the number of the server running, bumped by every
// restart.
std::atomic<int> server{1};
std::atomic<long> opens{0}, refusedOpens{0}, prepares{0}, frames{0};
std::mutex heardMutex;
std::vector<std::int16_t> heard;

struct Device {
    snd_pcm_ioplug_t io{};
    int server = 0;
    bool running = false;
    Clock::time_point startedAt;
    snd_pcm_uframes_t written = 0;

    bool Gone() const { return ::server.load() != server; }
};

Device& Of(snd_pcm_ioplug_t* io)
{
    return *static_cast<Device*>(io->private_data);
}

int Start(snd_pcm_ioplug_t* io)
{
    Device& d = Of(io);
    d.running = true;
    d.startedAt = Clock::now();
    return 0;
}

int Stop(snd_pcm_ioplug_t* io)
{
    Of(io).running = false;
    return 0;
}

snd_pcm_sframes_t Pointer(snd_pcm_ioplug_t* io)
{
    Device& d = Of(io);
    if (d.Gone())
        return -EPIPE;
    if (!d.running)
        return 0;
    const auto elapsed = std::chrono::duration<double>(Clock::now() - d.startedAt).count();
    snd_pcm_uframes_t played = static_cast<snd_pcm_uframes_t>(elapsed * io->rate);
    if (played > d.written)
        played = d.written; // ran dry: a server plays silence meanwhile
    return static_cast<snd_pcm_sframes_t>(played % io->buffer_size);
}

snd_pcm_sframes_t Transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                           snd_pcm_uframes_t offset, snd_pcm_uframes_t size)
{
    Device& d = Of(io);
    if (d.Gone())
        return -EPIPE;
    const auto* samples = reinterpret_cast<const std::int16_t*>(
        static_cast<const char*>(areas->addr) + (areas->first + areas->step * offset) / 8);
    {
        std::lock_guard<std::mutex> lock(heardMutex);
        heard.insert(heard.end(), samples, samples + size * io->channels);
    }
    d.written += size;
    frames += static_cast<long>(size);
    return static_cast<snd_pcm_sframes_t>(size);
}

int Prepare(snd_pcm_ioplug_t* io)
{
    Device& d = Of(io);
    ++prepares;
    d.running = false;
    d.written = 0;
    return 0;
}

int PollRevents(snd_pcm_ioplug_t* io, struct pollfd* fds, unsigned int, unsigned short* revents)
{
    std::uint64_t ticks = 0;
    if (fds[0].revents & POLLIN) {
        if (read(io->poll_fd, &ticks, sizeof ticks) < 0 && errno != EAGAIN)
            return -errno;
        *revents = POLLOUT;
    } else {
        *revents = 0;
    }
    return 0;
}

int Close(snd_pcm_ioplug_t* io)
{
    const std::unique_ptr<Device> owned(&Of(io));
    close(io->poll_fd);
    return 0;
}

const snd_pcm_ioplug_callback_t Callbacks = [] {
    snd_pcm_ioplug_callback_t c{};
    c.start = Start;
    c.stop = Stop;
    c.pointer = Pointer;
    c.transfer = Transfer;
    c.prepare = Prepare;
    c.poll_revents = PollRevents;
    c.close = Close;
    return c;
}();

int Constrain(snd_pcm_ioplug_t* io)
{
    const unsigned accesses[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
    const unsigned formats[] = {SND_PCM_FORMAT_S16_LE};
    int err = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_ACCESS, 1, accesses);
    if (err >= 0)
        err = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_FORMAT, 1, formats);
    if (err >= 0)
        err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 2);
    if (err >= 0)
        err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_RATE, 8000, 48000);
    if (err >= 0)
        err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 128, 65536);
    if (err >= 0)
        err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64);
    return err;
}

} // namespace

extern "C" {

// Controls and counters for the test.
__attribute__((visibility("default"))) void test_server_set(int number)
{
    server = number;
}
__attribute__((visibility("default"))) long test_server_count(const char* what)
{
    const std::string name = what;
    if (name == "opens")
        return opens;
    if (name == "refused opens")
        return refusedOpens;
    if (name == "prepares")
        return prepares;
    return frames;
}
// Moves what was played since the last call into `out`.
__attribute__((visibility("default"))) void test_server_take(std::vector<std::int16_t>* out)
{
    std::lock_guard<std::mutex> lock(heardMutex);
    out->swap(heard);
    heard.clear();
}

SND_PCM_PLUGIN_DEFINE_FUNC(testserver)
{
    (void)root;
    (void)conf;
    if (stream != SND_PCM_STREAM_PLAYBACK)
        return -EINVAL;
    if (server.load() == 0) {
        ++refusedOpens;
        return -ECONNREFUSED;
    }
    auto owned = std::make_unique<Device>();
    Device* d = owned.get();
    d->server = server;
    d->io.version = SND_PCM_IOPLUG_VERSION;
    d->io.name = "test sound server";
    d->io.callback = &Callbacks;
    d->io.private_data = d;
    d->io.poll_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    d->io.poll_events = POLLIN;
    // A server's quantum: the device looks for room every 5 ms.
    const itimerspec every5ms{{0, 5000000}, {0, 5000000}};
    timerfd_settime(d->io.poll_fd, 0, &every5ms, nullptr);
    int err = snd_pcm_ioplug_create(&d->io, name, stream, mode);
    if (err < 0) {
        close(d->io.poll_fd);
        return err;
    }
    // From here on the device is ALSA's, released by Close.
    owned.release();
    err = Constrain(&d->io);
    if (err < 0) {
        snd_pcm_ioplug_delete(&d->io);
        return err;
    }
    ++opens;
    *pcmp = d->io.pcm;
    return 0;
}
SND_PCM_PLUGIN_SYMBOL(testserver);
}
