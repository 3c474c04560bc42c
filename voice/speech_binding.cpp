#include "voice/speech_binding.h"

#include <QCoreApplication>
#include <QDir>

std::vector<std::string> DefaultVoicePlaces()
{
#ifdef _WIN32
    const char* productPlace = "c:\\going32\\govcapi.dll";
    const char* ownName = "govcapi.dll";
#else
    const char* productPlace = "/opt/going32/govcapi.so";
    const char* ownName = "govcapi.so";
#endif
    std::vector<std::string> places{productPlace};
    // Never the current folder: a library planted wherever the board happens
    // to be started from must not run.
    const QString ownFolder = QCoreApplication::applicationDirPath();
    if (!ownFolder.isEmpty())
        places.push_back(QDir::toNativeSeparators(QDir(ownFolder).filePath(ownName)).toStdString());
    return places;
}

void SpeechBinding::Load(const std::vector<std::string>& places)
{
    for (const std::string& place : places) {
        if (VoiceLib)
            break;
        if (SharedLibrary::FileExists(place))
            VoiceLib = SharedLibrary::Open(place);
    }
    if (!VoiceLib)
        return;
    StopSpeech = reinterpret_cast<TStopSpeech>(VoiceLib.Symbol("GOIME_stopSpeech"));
    SpeechText = reinterpret_cast<TSpeechText>(VoiceLib.Symbol("GOIME_speechText"));
    if (!StopSpeech || !SpeechText) {
        VoiceLib.reset();
        StopSpeech = nullptr;
        SpeechText = nullptr;
    }
}

void SpeechBinding::Speak(const QByteArray& text) const
{
    if (!VoiceLib)
        return;
    StopSpeech();
    // constData() of an empty QByteArray is a pointer to a NUL, never null.
    SpeechText(text.constData());
}

void SpeechBinding::Stop() const
{
    if (VoiceLib)
        StopSpeech();
}

void SpeechBinding::Unload()
{
    if (!VoiceLib)
        return;
    StopSpeech();
    VoiceLib.reset();
    StopSpeech = nullptr;
    SpeechText = nullptr;
}
