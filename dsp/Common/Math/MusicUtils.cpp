/*
 * Turns note numbers into names with octaves and picks out black-key notes, both by folding the
 * note into a pitch class from 0 to 11. It also holds a fixed table of scale intervals keyed by
 * name.
 */
#include "Common/Math/MusicUtils.h"

namespace ZeloraDSP
{
// std::map sorts its keys, so iterating gives the scale names alphabetically, not in this order.
const std::map<std::string, std::vector<float>> MusicUtils::scalesIntervals = {
    {"Chromatic", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"Major", {0, 2, 4, 5, 7, 9, 11}},
    {"Natural Minor", {0, 2, 3, 5, 7, 8, 10}},
    {"Harmonic Minor", {0, 2, 3, 5, 7, 8, 11}},
    {"Melodic Minor", {0, 2, 3, 5, 7, 9, 11}},
    {"Major Pentatonic", {0, 2, 4, 7, 9}},
    {"Minor Pentatonic", {0, 3, 5, 7, 10}},
};

std::string MusicUtils::noteNumberToNoteName(int note)
{
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The offset of 240 keeps the name index positive for small negative notes.
    const int nameIndex = ((note + 240) % 12 + 12) % 12;
    // Example: 69 gives index 309 % 12 = 9, "A", and octave 69 / 12 - 1 = 4, so "A4".
    const int octave = note / 12 - 1;
    return std::string(kNames[nameIndex]) + std::to_string(octave);
}

bool MusicUtils::isNoteAccidental(int note)
{
    // In C++, -11 % 12 is -11; adding 12 and taking the remainder again gives 1, C#.
    switch ((note % 12 + 12) % 12)
    {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}
} // namespace ZeloraDSP
