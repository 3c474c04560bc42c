// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The dependency of dependent_voice: counts what the voice was asked to say.

namespace
{
int spoken = 0;
}

extern "C" __attribute__((visibility("default"))) void FaultDependencySpeak()
{
    ++spoken;
}

extern "C" __attribute__((visibility("default"))) int FaultDependencySpoken()
{
    return spoken;
}
