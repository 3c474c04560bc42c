// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// A voice library that needs another library of ours to load: the test lays
// it out with or without that dependency beside it.

extern "C" void FaultDependencySpeak();

extern "C" __attribute__((visibility("default"))) void GOIME_stopSpeech() {}

extern "C" __attribute__((visibility("default"))) void GOIME_speechText(const char*)
{
    FaultDependencySpeak();
}
