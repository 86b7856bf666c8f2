#pragma once

// A fixed block of samples.
template <typename T>
struct Buffer
{
    T* data;
    unsigned long size;
};

// Mapping functions between the host's normalised 0..1 scale and a
// parameter's range, shared by every template. Each converts `count` values
// in place with whole-buffer vector operations and allocates nothing; any
// count is accepted (longer runs are converted in pieces of kBufferSize).
class GenericTemplates
{
public:
    static constexpr unsigned long kBufferSize = 4096;

    // Exponent vectors of the element-wise powers. `four` and `invertFour`
    // hold 3 and 1/3 as well: the powFour pair maps like the powThree pair,
    // which stored values and host automation depend on.
    static const Buffer<float> three;
    static const Buffer<float> invertThree;
    static const Buffer<float> four;
    static const Buffer<float> invertFour;
    // A block of zeros for templates that need a spare buffer of that size.
    static const Buffer<float> workBuf;

    // min + (max - min) * x^3 and its inverse.
    static void powThree(float min, float max, float* values, unsigned long count);
    static void invertPowThree(float min, float max, float* values, unsigned long count);
    static void powFour(float min, float max, float* values, unsigned long count);
    static void invertPowFour(float min, float max, float* values, unsigned long count);
    // min + (max - min) * sqrt(x) and its inverse.
    static void squareRoot(float min, float max, float* values, unsigned long count);
    static void invertSquareRoot(float min, float max, float* values, unsigned long count);
    // Equal steps in pitch between two frequencies, and the inverse.
    static void ratioToFrequencies(float min, float max, float* values, unsigned long count);
    static void frequenciesToRatio(float min, float max, float* values, unsigned long count);
};
