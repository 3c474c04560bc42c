// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace govcapi
{

// The loudness every phrase is brought to, as RMS over its sounding part in
// dB below full scale: about where espeak-ng's Mandarin phrases lie (-23 to
// -16 dBFS), so that a recorded text and a synthesised one sound alike.
inline constexpr double LoudnessTargetDbfs = -18.0;

} // namespace govcapi
