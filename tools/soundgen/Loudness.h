#pragma once
// Loudness as EBU R 128 measures it (libebur128), and levelling a sound to a target.
// A mono sound is measured as it is heard, on both speakers of a stereo device.
#include "Dsp.h"

namespace soundgen {

// The loudness of a one-shot: its loudest moment, as the 400 ms momentary meter reads it
// while the sound passes through (LUFS). A sound shorter than the window counts its
// energy over the whole window, as the ear does for a short sound.
double momentaryMax(const Buffer& b);
// The loudness of a loop: integrated over one pass (LUFS), gated as R 128 gates.
double integrated(const Buffer& b);
// Sample peak in dBFS.
double peakDb(const Buffer& b);
// Scales the sound by `db` decibels.
void gain(Buffer& b, double db);

}  // namespace soundgen
