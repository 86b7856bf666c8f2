#pragma once

namespace ZeloraDSP
{
// Band-limited single cycles: 735 levels of 1024 samples, level k holding the
// harmonics up to k (level 0 silent), each level scaled to a peak of 1.
inline constexpr unsigned long kWaveTableLevels = 735;
inline constexpr unsigned long kWaveTableCycle = 1024;
inline constexpr unsigned long kWaveTableLength = kWaveTableLevels * kWaveTableCycle;

// Built on the first call (about 6 MB, shared read-only by every caller):
// call once before audio runs.
const float* tritable();
const float* sawtable();
} // namespace ZeloraDSP
