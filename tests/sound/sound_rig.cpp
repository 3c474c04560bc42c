// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound_rig.h"

#include "test_support.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sound
{
namespace
{

// Runs helper processes over pipes and puts a clock time on the audio that one of them records. A
// voice child gets one line and answers with one, while a recorder child streams chunks that a
// reader thread splits into samples, each tied to its chunk. Queries by time take the same mutex
// the reader appends under. Sample times are not stored but worked out at each query, so they can
// shift as later chunks arrive.
constexpr const char* Texts[] = {
    "回到原來的樣子", // loudest of the board's phrases
    testing::Welcome, "十3", "紅色", "變綠色", "圓形", "7", "粉紅色", "正方形", "2十1",
};

} // namespace

std::string Big5Text(std::size_t index)
{
    // The index wraps, so any number is valid: with ten texts, 12 gives entry 2.
    return testing::ToBig5(Texts[index % TextCount()]);
}

std::size_t TextCount()
{
    return sizeof Texts / sizeof *Texts;
}

Child::Child(const std::vector<std::string>& argv, const std::string& stderrPath)
{
    // Close-on-exec keeps these ends out of programs started later, where an inherited write end
    // would hold off end of file for the reader. dup2 drops the flag on its copies, so the child's
    // standard streams survive execv.
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // A plain exit would run the parent's exit handlers and flush its copied stdio buffers a
        // second time.
        _exit(127);
    }
    // The parent's copy of the child's write end must go, or read() would not see end of file once
    // the child dies.
    close(toChild[0]);
    close(fromChild[1]);
    close(err);
    in_ = toChild[1];
    out_ = fromChild[0];
}

Child::~Child()
{
    Kill();
    CloseInput();
    if (out_ >= 0)
        close(out_);
}

void Child::Kill()
{
    // kill() with -1 would signal every process it may reach, so a child already reaped or never
    // started is skipped.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

void Child::CloseInput()
{
    if (in_ >= 0)
        close(in_);
    in_ = -1;
}

std::string Child::Ask(const std::string& line)
{
    const std::string sent = line + "\n";
    if (in_ < 0 || write(in_, sent.data(), sent.size()) != ssize_t(sent.size()))
        return {};
    for (;;) {
        // A read may bring more than one line: with "ok 5 9", a newline and "by" pending, the
        // first part is returned and "by" waits for the next call.
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string reply = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return reply;
        }
        char buffer[256];
        const ssize_t got = read(out_, buffer, sizeof buffer);
        if (got <= 0)
            return {};
        pending_.append(buffer, std::size_t(got));
    }
}

int Child::Wait(int limitMs)
{
    const std::int64_t end = NowNs() + std::int64_t(limitMs) * 1000000;
    while (pid_ > 0) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // A reaped pid may be reused, so it is forgotten here and Kill() cannot hit a
            // stranger. The status is waitpid's raw one: on Linux, exit code 3 comes back as 768.
            pid_ = -1;
            return status;
        }
        if (NowNs() > end)
            return -1;
        usleep(1000);
    }
    return -1;
}

Recorder::Recorder(const std::string& program, int rate, const std::string& stderrPath)
    : child_({program, std::to_string(rate)}, stderrPath), rate_(rate)
{
    reader_ = std::thread([this] { Read(); });
}

Recorder::~Recorder()
{
    // The recorder's end closes its output, which ends the reader.
    child_.Kill();
    // Kill() leaves out_ open, so the descriptor stays valid until the reader has ended; child_
    // closes it afterwards.
    reader_.join();
}

void Recorder::Read()
{
    const int fd = child_.out();
    auto readAll = [fd](void* into, std::size_t size) {
        auto* at = static_cast<char*>(into);
        while (size > 0) {
            const ssize_t got = read(fd, at, size);
            if (got <= 0)
                return false;
            at += got;
            size -= std::size_t(got);
        }
        return true;
    };
    ChunkHeader header{};
    std::vector<std::int16_t> chunk;
    while (readAll(&header, sizeof header)) {
        chunk.resize(header.frames);
        if (!readAll(chunk.data(), chunk.size() * 2))
            break;
        // Taken only after the blocking reads, so queries are not held up while the pipe is
        // silent.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!chunks_.empty() && chunks_.back().connection != header.connection)
            framesInConnection_ = 0;
        // The read time is matched to the chunk's last sample. At 1000 frames a second, a second
        // chunk of 10 has last index 19, so its zeroNs is readNs less 19 ms.
        const std::int64_t lastIndex = framesInConnection_ + std::int64_t(chunk.size()) - 1;
        chunks_.push_back({header.connection, samples_.size(), framesInConnection_,
                           header.readNs - lastIndex * 1000000000LL / rate_});
        framesInConnection_ += std::int64_t(chunk.size());
        for (const std::int16_t s : chunk) {
            samples_.push_back(s);
            chunkOf_.push_back(std::uint32_t(chunks_.size() - 1));
        }
    }
}

std::int64_t Recorder::SinkNs(std::size_t i) const
{
    // The next 100 ms of chunks: a late delivery is over by then, and a gap
    // before the sample does not count.
    constexpr std::size_t Window = 20;
    const std::size_t first = chunkOf_[i];
    const Chunk& own = chunks_[first];
    // A late delivery gives a later zero, so the smallest wins: with 1005 ms here and 1001 ms in a
    // following chunk, 1001 is used. Other connections count from their own index 0 and cannot be
    // compared.
    std::int64_t zero = own.zeroNs;
    for (std::size_t c = first + 1; c < chunks_.size() && c <= first + Window; ++c) {
        if (chunks_[c].connection == own.connection)
            zero = std::min(zero, chunks_[c].zeroNs);
    }
    const std::int64_t index = own.firstIndex + std::int64_t(i - own.firstSample);
    return zero + index * 1000000000LL / rate_;
}

std::size_t Recorder::FirstAt(std::int64_t fromNs) const
{
    // Times rise with the index: the first at or after `fromNs` is found by
    // halving, so that a search never holds up the reader for long.
    std::size_t low = 0, high = samples_.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (SinkNs(mid) < fromNs)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

Recording Recorder::Between(std::int64_t fromNs, std::int64_t toNs)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Recording part;
    part.rate = rate_;
    for (std::size_t i = FirstAt(fromNs); i < samples_.size() && SinkNs(i) < toNs; ++i) {
        part.samples.push_back(samples_[i]);
        part.sinkNs.push_back(SinkNs(i));
    }
    return part;
}

std::int64_t Recorder::FirstLoud(std::int64_t fromNs, int level, int limitMs)
{
    const std::int64_t end = NowNs() + std::int64_t(limitMs) * 1000000;
    std::size_t checked = 0;
    std::size_t found = SIZE_MAX;
    do {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The position carries over between rounds, so samples already found too quiet are not
            // tested again.
            for (checked = std::max(checked, FirstAt(fromNs));
                 found == SIZE_MAX && checked < samples_.size(); ++checked) {
                if (std::abs(int(samples_[checked])) >= level)
                    found = checked;
            }
            // Its time is known once the chunks after it have come.
            if (found != SIZE_MAX && (chunks_.size() > chunkOf_[found] + 20 || NowNs() >= end))
                return SinkNs(found);
        }
        // Sleeping without the lock lets the reader append. Once a loud sample is found, the loop
        // outlasts the deadline by one more pass, which returns its time without waiting for
        // further chunks.
        usleep(2000);
    } while (NowNs() < end || found != SIZE_MAX);
    return -1;
}

CallReply ParseReply(const std::string& reply)
{
    CallReply r;
    long long at = 0, took = 0;
    // Both numbers must parse, or both fields stay -1, as for an empty reply from a dead child.
    if (std::sscanf(reply.c_str(), "ok %lld %lld", &at, &took) == 2) {
        r.atNs = at;
        r.tookNs = took;
    }
    return r;
}

bool Server(const std::string& command)
{
    const char* script = std::getenv("SOUND_SERVER_CONTROL");
    if (!script)
        return false;
    // Its complaints, if any, go to this run's output, beside the fault.
    const std::string line = std::string("'") + script + "' " + command + " >/dev/null";
    return std::system(line.c_str()) == 0;
}

} // namespace sound
