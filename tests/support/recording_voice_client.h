#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <dlfcn.h>

// The test's own view of the recording voice library: opening the same file
// as the board gives the same loaded image, so the calls the board made can be
// read and cleared here.
class RecordingVoiceClient
{
public:
    explicit RecordingVoiceClient(const QString& path)
        : handle_(dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL))
    {
        if (handle_) {
            calls_ = reinterpret_cast<const char* (*)()>(dlsym(handle_, "RecordedCalls"));
            clear_ = reinterpret_cast<void (*)()>(dlsym(handle_, "ClearRecordedCalls"));
        }
    }
    ~RecordingVoiceClient()
    {
        if (handle_)
            dlclose(handle_);
    }
    RecordingVoiceClient(const RecordingVoiceClient&) = delete;
    RecordingVoiceClient& operator=(const RecordingVoiceClient&) = delete;

    bool ok() const { return calls_ && clear_; }
    QStringList calls() const
    {
        return QString::fromLatin1(calls_()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clear() const { clear_(); }

    // The line the recorder writes for speaking `big5`.
    static QString TextLine(const QByteArray& big5)
    {
        return big5.isEmpty() ? QStringLiteral("text")
                              : QStringLiteral("text ") + QString::fromLatin1(big5.toHex());
    }

private:
    void* handle_ = nullptr;
    const char* (*calls_)() = nullptr;
    void (*clear_)() = nullptr;
};
