// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/waveout_output.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <mmsystem.h>
#include <optional>
#include <vector>

namespace govcapi
{
namespace
{

// The device is fed in blocks of up to this length (the speaker writes 10 ms
// at a time), a few at a time: a write waits at most one block for room. The
// count weighs the cut against the start: under Wine, what is queued here
// when a stop comes is still heard (3 blocks: some 30 ms), while a deeper
// queue brings the first sound sooner (8 blocks: 27 ms from the call instead
// of 48 ms, but 80 ms heard after a stop).
constexpr int BlockMilliseconds = 20;
constexpr std::size_t BlockCount = 3;

// Waiting for a block to come back: the event is signalled when one does, and
// the wait wakes now and then all the same, should a signal be missed.
constexpr DWORD BlockWaitMilliseconds = 50;

// The queued blocks play out in well under these when the device works: a
// close waits no longer for them, a write no longer for room.
constexpr std::chrono::milliseconds CloseWait{500};
constexpr std::chrono::milliseconds StallLimit{1000};

class Handle
{
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        if (handle_)
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

struct Block {
    WAVEHDR header{};
    std::vector<std::int16_t> samples;
    bool prepared = false;
    bool Busy() const { return prepared && !(header.dwFlags & WHDR_DONE); }
};

class WaveOutOutput final : public AudioOutput
{
public:
    ~WaveOutOutput() override { Release(); }

    bool Open(int sampleRate) override
    {
        if (device_)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (failedAt_ && now - *failedAt_ < WaveOutRetryDelay)
            return false;
        if (!returned_.get())
            return false;
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = static_cast<DWORD>(sampleRate);
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        HWAVEOUT device = nullptr;
        if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(returned_.get()),
                        0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
            failedAt_ = now;
            return false;
        }
        device_ = device;
        rate_ = sampleRate;
        written_ = 0;
        failedAt_.reset();
        const std::size_t blockSamples = std::size_t(sampleRate) * BlockMilliseconds / 1000;
        for (Block& block : blocks_)
            block.samples.resize(blockSamples);
        return true;
    }

    bool isOpen() const override { return device_ != nullptr; }

    bool Write(const std::int16_t* samples, std::size_t count) override
    {
        while (device_ && count > 0) {
            Block* block = FreeBlock();
            if (!block)
                return false;
            const std::size_t n = std::min(count, block->samples.size());
            std::copy(samples, samples + n, block->samples.begin());
            block->header = WAVEHDR{};
            block->header.lpData = reinterpret_cast<LPSTR>(block->samples.data());
            block->header.dwBufferLength = static_cast<DWORD>(n * sizeof(std::int16_t));
            if (waveOutPrepareHeader(device_, &block->header, sizeof(WAVEHDR)) !=
                MMSYSERR_NOERROR) {
                Fail();
                return false;
            }
            block->prepared = true;
            if (waveOutWrite(device_, &block->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
                Fail();
                return false;
            }
            written_ += n;
            samples += n;
            count -= n;
        }
        return device_ != nullptr;
    }

    std::chrono::microseconds Queued() override
    {
        if (rate_ <= 0)
            return {};
        return std::chrono::microseconds(Unheard() * 1000000ULL / unsigned(rate_));
    }

    // The blocks come back marked done, and the position starts again at 0.
    void Drop() override
    {
        if (!device_)
            return;
        waveOutReset(device_);
        Unprepare();
        written_ = 0;
    }

    // All that is not yet heard: the device plays on from the next write.
    std::size_t TakeBack() override
    {
        if (!device_)
            return 0;
        const std::size_t unheard = std::size_t(Unheard());
        Drop();
        return unheard;
    }

    void PlayOut() override
    {
        // A device that stopped playing gives its blocks back on the reset.
        const auto limit = std::chrono::steady_clock::now() + CloseWait;
        while (
            device_ &&
            std::any_of(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.Busy(); }) &&
            std::chrono::steady_clock::now() < limit)
            WaitForSingleObject(returned_.get(), BlockWaitMilliseconds);
    }

    void Close() override
    {
        if (!device_)
            return;
        PlayOut();
        Release();
    }

private:
    // Samples written and not yet played.
    unsigned long long Unheard()
    {
        if (!device_)
            return 0;
        MMTIME position{};
        position.wType = TIME_SAMPLES;
        if (waveOutGetPosition(device_, &position, sizeof position) != MMSYSERR_NOERROR ||
            position.wType != TIME_SAMPLES || position.u.sample >= written_)
            return 0;
        return written_ - position.u.sample;
    }

    // A block the device is done with, waited for while all are queued;
    // null when the device stopped giving blocks back (it is then closed).
    Block* FreeBlock()
    {
        const auto limit = std::chrono::steady_clock::now() + StallLimit;
        while (std::chrono::steady_clock::now() < limit) {
            for (Block& block : blocks_) {
                if (!block.Busy()) {
                    if (block.prepared) {
                        waveOutUnprepareHeader(device_, &block.header, sizeof(WAVEHDR));
                        block.prepared = false;
                    }
                    return &block;
                }
            }
            WaitForSingleObject(returned_.get(), BlockWaitMilliseconds);
        }
        Fail();
        return nullptr;
    }

    void Unprepare()
    {
        for (Block& block : blocks_) {
            if (block.prepared)
                waveOutUnprepareHeader(device_, &block.header, sizeof(WAVEHDR));
            block.prepared = false;
        }
    }

    void Fail()
    {
        Release();
        failedAt_ = std::chrono::steady_clock::now();
    }

    void Release()
    {
        if (!device_)
            return;
        waveOutReset(device_);
        Unprepare();
        waveOutClose(device_);
        device_ = nullptr;
    }

    // Auto-reset: signalled by the device each time a block comes back.
    Handle returned_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    HWAVEOUT device_ = nullptr;
    int rate_ = 0;
    unsigned long long written_ = 0;
    std::array<Block, BlockCount> blocks_;
    std::optional<std::chrono::steady_clock::time_point> failedAt_;
};

} // namespace

std::unique_ptr<AudioOutput> MakeWaveOutOutput()
{
    return std::make_unique<WaveOutOutput>();
}

std::unique_ptr<AudioOutput> MakeDeviceOutput()
{
    return MakeWaveOutOutput();
}

} // namespace govcapi
