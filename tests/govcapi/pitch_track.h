// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A YIN pitch tracker (de Cheveigné and Kawahara, 2002) over 16-bit mono
// samples, for the voice's tests and its tone meter.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing
{

struct PitchFrame {
    double seconds;      // the frame's centre
    double hz;           // 0 where the frame is not voiced
    double aperiodicity; // YIN's cumulative mean normalized difference at the period
    double dbfs;         // the frame's RMS, dB below full scale
};

struct PitchSettings {
    double lowestHz = 60;
    double highestHz = 500;
    double hopSeconds = 0.005;
    double windowSeconds = 0.025;
    double threshold = 0.15; // YIN's absolute threshold
    // espeak-ng's female variants are breathy: their vowels measure 0.25-0.35
    // while plainly periodic.
    double voicedBelow = 0.35; // aperiodicity of a voiced frame
    double quietestDbfs = -50; // frames quieter than this are not voiced
};

std::vector<PitchFrame> TrackPitch(const std::vector<std::int16_t>& samples, int sampleRate,
                                   const PitchSettings& settings = {});

// Semitones of `hz` above 100 Hz.
double Semitones(double hz);

// The median of the voiced frames' pitch, 0 with none.
double MedianHz(const std::vector<PitchFrame>& frames);

// A voiced contour in semitones without its octave slips: a median of three
// takes out single ones, then values more than 8 semitones from the
// contour's median are left out. Never empty when `semitones` is not.
std::vector<double> WithoutOctaveSlips(const std::vector<double>& semitones);

// The pitch movement of a one-syllable phrase, over its longest voiced
// stretch: the fall from the highest point before the lowest one, and the
// rise from the lowest to the end (semitones), and where the lowest lies (0-1).
struct ToneShape {
    double fall = 0;
    double rise = 0;
    double lowestAt = 0;
};
ToneShape MeasureToneShape(const std::vector<PitchFrame>& frames);

// How level a one-syllable phrase is over its longest voiced stretch: the
// median pitch of its last fifth less that of its first fifth, in semitones
// (medians, since the tracker slips by a semitone at times on a high i).
struct LevelShape {
    double drift = 0;
    std::size_t frames = 0; // of the stretch: none when nothing is voiced
};
LevelShape MeasureLevelShape(const std::vector<PitchFrame>& frames);

} // namespace testing
