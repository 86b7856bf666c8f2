#pragma once
#include <map>
#include <string>
#include <vector>

namespace ZeloraDSP
{
class MusicUtils
{
public:
    // The note's name followed by its octave: 60 gives "C4", 0 "C-1", 127 "G9".
    static std::string noteNumberToNoteName(int note);

    // True for the notes of the black keys: C#, D#, F#, G# and A# of any
    // octave (negative notes included).
    static bool isNoteAccidental(int note);

    // Named scales and their intervals in semitones, for products that
    // quantise to a scale.
    static const std::map<std::string, std::vector<float>> scalesIntervals;
};
} // namespace ZeloraDSP
