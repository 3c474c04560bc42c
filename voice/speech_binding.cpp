// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "voice/speech_binding.h"

#include "platform/trusted_file.h"

#include <QCoreApplication>
#include <QDir>
#include <utility>

namespace
{

#ifdef _WIN32
constexpr const char* ProductPlace = "c:\\going32\\govcapi.dll";
constexpr const char* OwnName = "govcapi.dll";
#else
constexpr const char* ProductPlace = "/opt/going32/govcapi.so";
constexpr const char* OwnName = "govcapi.so";
#endif

// The product's folder is trusted only while no stranger can change what is
// in it; the board's own folder is as safe as the board itself.
bool MayLoad(const std::string& place)
{
    return place != ProductPlace || OnlyOwnerCanChange(place);
}

} // namespace

std::vector<std::string> DefaultVoicePlaces()
{
    std::vector<std::string> places{ProductPlace};
    // Never the current folder: a library planted wherever the board happens
    // to be started from must not run.
    const QString ownFolder = QCoreApplication::applicationDirPath();
    if (!ownFolder.isEmpty())
        places.push_back(QDir::toNativeSeparators(QDir(ownFolder).filePath(OwnName)).toStdString());
    return places;
}

void SpeechBinding::Load(const std::vector<std::string>& places)
{
    for (const std::string& place : places) {
        if (VoiceLib)
            break;
        if (SharedLibrary::FileExists(place) && MayLoad(place))
            Bind(SharedLibrary::Open(place), place);
    }
}

void SpeechBinding::Bind(SharedLibrary library, const std::string& place)
{
    if (!library)
        return;
    StopSpeech = reinterpret_cast<TStopSpeech>(library.Symbol("GOIME_stopSpeech"));
    SpeechText = reinterpret_cast<TSpeechText>(library.Symbol("GOIME_speechText"));
    if (!StopSpeech || !SpeechText) {
        // `library` goes when this returns, before the next place is tried.
        StopSpeech = nullptr;
        SpeechText = nullptr;
        return;
    }
    VoiceLib = std::move(library);
    place_ = place;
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
    Release();
}

void SpeechBinding::Release()
{
    VoiceLib.reset();
    StopSpeech = nullptr;
    SpeechText = nullptr;
    place_.clear();
}
