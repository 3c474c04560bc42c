// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/one_board.h"

#include "platform/unique_fd.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

// The claim lives in a folder no one else can enter or change: the user's
// runtime folder, or else one of the user's own in the temporary folder. In
// it, a lock file held for the board's life, and a pipe on which later starts
// knock. The lock decides; the pipe only carries the knock.
struct OneBoard::Claim {
    UniqueFd folder;
    UniqueFd lock;
    UniqueFd knocks;
    QByteArray knockName;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Claim()
    {
        // Gone before the lock is let go, so it never takes a later board's pipe with it.
        if (knocks)
            ::unlinkat(folder.get(), knockName.constData(), 0);
    }
};

namespace
{

constexpr int KnockTries = 40; // a board just starting has its pipe within milliseconds
constexpr unsigned long KnockPauseMs = 50;

// Asks the board holding the claim to come to the front.
void Knock(int folder, const QByteArray& name)
{
    for (int i = 0; i < KnockTries; ++i) {
        const UniqueFd pipe(
            ::openat(folder, name.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        if (pipe) {
            const char knock = 1;
            // A full pipe holds knocks enough already.
            [[maybe_unused]] const ssize_t written = ::write(pipe.get(), &knock, 1);
            return;
        }
        QThread::msleep(KnockPauseMs);
    }
}

// `path` opened as a folder only this user can change: a real folder, not a
// symbolic link, owned by the user and writable by no one else. Checked on
// the open folder itself, so it cannot be swapped between check and use.
UniqueFd OwnFolder(const QByteArray& path)
{
    UniqueFd folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {
    };
    if (!folder || ::fstat(folder.get(), &info) != 0)
        return {};
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    return folder;
}

// The user's own folder in the temporary folder, made where it is missing.
QByteArray PrivateFolderPath()
{
    QByteArray temporary = qgetenv("TMPDIR");
    if (!temporary.startsWith('/'))
        temporary = "/tmp";
    while (temporary.size() > 1 && temporary.endsWith('/'))
        temporary.chop(1);
    return temporary + "/pindoro-" + QByteArray::number(qulonglong(::geteuid()));
}

// The one line said when the claim cannot be kept: every start is a board then.
void SayUnclaimed(const QByteArray& path, const char* why)
{
    qWarning("Pindoro: %s %s, so a second start makes a second board.", path.constData(), why);
}

// Where the claim lives, or none.
UniqueFd ClaimFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/')) {
        if (UniqueFd folder = OwnFolder(runtime))
            return folder;
    }
    const QByteArray path = PrivateFolderPath();
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        SayUnclaimed(path, "cannot be made (the temporary folder is missing or no folder)");
        return {};
    }
    UniqueFd folder = OwnFolder(path);
    if (!folder)
        SayUnclaimed(path, "is not a folder of this user's alone");
    return folder;
}

} // namespace

OneBoard::OneBoard(const QString& display, QObject* parent) : QObject(parent)
{
    auto claim = std::make_unique<Claim>();
    claim->folder = ClaimFolder();
    if (!claim->folder)
        return;
    const QByteArray base = "pindoro-" + display.toUtf8().toPercentEncoding();
    claim->lock = UniqueFd(::openat(claim->folder.get(), (base + ".lock").constData(),
                                    O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!claim->lock) {
        SayUnclaimed(base + ".lock", "cannot be opened as the board's own lock file (a symbolic "
                                     "link, or no file)");
        return;
    }
    claim->knockName = base + ".front";
    if (::flock(claim->lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            heldElsewhere_ = true;
            Knock(claim->folder.get(), claim->knockName);
        }
        return;
    }

    claim_ = std::move(claim);
    const int folder = claim_->folder.get();
    const char* const knockName = claim_->knockName.constData();

    // A board that was killed leaves its pipe behind.
    ::unlinkat(folder, knockName, 0);
    if (::mkfifoat(folder, knockName, 0600) != 0)
        return;
    // Read and write: the pipe then never reads as closed between knocks.
    claim_->knocks =
        UniqueFd(::openat(folder, knockName, O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!claim_->knocks)
        return;
    claim_->notifier =
        std::make_unique<QSocketNotifier>(claim_->knocks.get(), QSocketNotifier::Read);
    connect(claim_->notifier.get(), &QSocketNotifier::activated, this, [this] {
        char knocks[64];
        while (::read(claim_->knocks.get(), knocks, sizeof knocks) > 0) {
        }
        emit frontWanted();
    });
}

OneBoard::~OneBoard() = default;

void ProvideRuntimeFolder()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const QByteArray path = PrivateFolderPath();
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return;
    if (OwnFolder(path))
        qputenv("XDG_RUNTIME_DIR", path);
}

QString SessionDisplayName()
{
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform == QLatin1String("xcb")) {
        // ":0" and ":0.0" are one display; the screen number does not matter.
        display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
        display.remove(QRegularExpression(QStringLiteral("\\.[0-9]+$")));
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        display = QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"));
        if (display.isEmpty())
            display = QStringLiteral("wayland-0");
    }
    return platform + QLatin1Char(':') + display;
}
