#pragma once
#include <vector>

namespace ZeloraDSP
{
// One modulated parameter, by id; perVoice gives it one copy per voice.
struct ParameterElement
{
    unsigned long index = 0;
    bool perVoice = false;

    static bool compare(const ParameterElement& a, const ParameterElement& b) { return a.index < b.index; }
};

// The per-sample buffer of one parameter for the current block, plus the
// copies that modulation writes into.
class ParameterBuffer
{
public:
    ParameterBuffer() = default;
    virtual ~ParameterBuffer();
    ParameterBuffer(const ParameterBuffer&) = delete;
    ParameterBuffer& operator=(const ParameterBuffer&) = delete;

    // Gives the entry `voices` cleared copies (frees earlier ones).
    void allocateVoices(unsigned long voices);

    float* buffer = nullptr;          // the ramp's buffer, not owned
    bool changed = false;             // the buffer was rewritten this block
    bool modulated = false;
    float** voiceBuffers = nullptr;   // owned, voiceCount buffers of 4096 floats
    bool* voiceCopied = nullptr;      // owned: voice copy already made this block
    unsigned long voiceCount = 1;

private:
    void freeVoices();
};

// The buffers every block publishes, by parameter id. Audio thread only.
class ParameterBufferList
{
public:
    // Entries for ids below `idCount` are made now, so publishing never
    // allocates on the audio thread.
    explicit ParameterBufferList(unsigned long idCount = 0);
    virtual ~ParameterBufferList();
    ParameterBufferList(const ParameterBufferList&) = delete;
    ParameterBufferList& operator=(const ParameterBufferList&) = delete;

    // Makes sure an entry for `id` exists.
    void checkSize(unsigned long id);
    // Publishes a parameter's buffer for a block of `frames` frames.
    void writeAt(unsigned long id, float* buffer, bool changed, unsigned long frames);
    // The buffer a voice reads: its own modulation copy of this block (made
    // on first use) when the parameter is modulated, else the ramp's buffer.
    float* getBuffer(unsigned long voice, unsigned long id);
    // The same values for reading only, without making the copy: the copy
    // when modulation has asked for it this block, else the ramp's buffer.
    // A pointer taken before modulation writes does not see what it writes.
    float* readBuffer(unsigned long voice, unsigned long id);
    float* operator[](unsigned long id) { return getBuffer(0, id); }
    float getModulatedValue(ParameterElement element, unsigned long sample);
    // Construction time: declares the modulated parameters.
    void setModulatedParameters(std::vector<ParameterElement> elements, unsigned long voices);
    void setLastPlayedVoice(unsigned long voice) { lastPlayedVoice = voice; }
    bool isParameterModulatedPerVoice(unsigned long id);

    std::vector<ParameterBuffer*> buffers; // owned
    unsigned long voiceCount = 0;
    unsigned long lastPlayedVoice = 0;
    unsigned long frames = 0;
};
} // namespace ZeloraDSP
