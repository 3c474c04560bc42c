#include "platform/one_board.h"

#include "platform/unique_fd.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

// The claim lives in the user's runtime folder, which no one else can enter:
// a lock file held for the board's life, and a pipe on which later starts
// knock. The lock decides; the pipe only carries the knock.
struct OneBoard::Claim {
    UniqueFd lock;
    UniqueFd knocks;
    QByteArray knockPath;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Claim()
    {
        // Gone before the lock is let go, so it never takes a later board's pipe with it.
        if (knocks)
            ::unlink(knockPath.constData());
    }
};

namespace
{

constexpr int KnockTries = 40; // a board just starting has its pipe within milliseconds
constexpr unsigned long KnockPauseMs = 50;

// Asks the board holding the claim to come to the front.
void Knock(const QByteArray& path)
{
    for (int i = 0; i < KnockTries; ++i) {
        const UniqueFd pipe(::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (pipe) {
            const char knock = 1;
            // A full pipe holds knocks enough already.
            [[maybe_unused]] const ssize_t written = ::write(pipe.get(), &knock, 1);
            return;
        }
        QThread::msleep(KnockPauseMs);
    }
}

} // namespace

OneBoard::OneBoard(const QString& display, QObject* parent) : QObject(parent)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.startsWith('/'))
        return; // nowhere private to keep a claim: every start is a board
    const QByteArray base = runtime + "/pindoro-" + display.toUtf8().toPercentEncoding();

    auto claim = std::make_unique<Claim>();
    claim->lock = UniqueFd(
        ::open((base + ".lock").constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!claim->lock)
        return;
    claim->knockPath = base + ".front";
    if (::flock(claim->lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            heldElsewhere_ = true;
            Knock(claim->knockPath);
        }
        return;
    }

    claim_ = std::move(claim);

    // A board that was killed leaves its pipe behind.
    ::unlink(claim_->knockPath.constData());
    if (::mkfifo(claim_->knockPath.constData(), 0600) != 0)
        return;
    // Read and write: the pipe then never reads as closed between knocks.
    claim_->knocks = UniqueFd(
        ::open(claim_->knockPath.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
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
