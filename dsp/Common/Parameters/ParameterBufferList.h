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

    float* buffer = nullptr; // the ramp's buffer, not owned
    bool changed = false;    // the buffer was rewritten this block
    bool constant = false;   // the buffer holds buffer[0] over this block
    bool modulated = false;
    float** voiceBuffers = nullptr; // owned, voiceCount buffers of 4096 floats
    bool* voiceCopied = nullptr;    // owned: voice copy already made this block
    unsigned long voiceCount = 1;

private:
    void freeVoices();
};

// The buffers every block publishes, by parameter id. Audio thread only.
class ParameterBufferList
{
public:
    // Frames of one block at most, and of every voice copy.
    static constexpr unsigned long kMaxFrames = 4096;

    // Entries for ids below `idCount` are made now, so publishing never
    // allocates on the audio thread.
    explicit ParameterBufferList(unsigned long idCount = 0);
    virtual ~ParameterBufferList();
    ParameterBufferList(const ParameterBufferList&) = delete;
    ParameterBufferList& operator=(const ParameterBufferList&) = delete;

    // Makes sure an entry for `id` exists.
    void checkSize(unsigned long id);
    // Publishes a parameter's buffer for a block of `frames` frames;
    // `constant` marks a buffer that holds one value over the block.
    // Inline: it runs for every parameter in every block. An id past the
    // entries throws std::out_of_range unless `changed` (then it is added).
    void writeAt(unsigned long id, float* buffer, bool changed, unsigned long blockFrames, bool constant = false)
    {
        frames = blockFrames < kMaxFrames ? blockFrames : kMaxFrames;
        ParameterBuffer* entry;
        if (changed)
        {
            if (id >= buffers.size())
                checkSize(id);
            entry = buffers[id];
            entry->buffer = buffer;
        }
        else
        {
            entry = buffers.at(id);
        }
        entry->changed = changed;
        entry->constant = constant;
        if (entry->modulated)
        {
            entry->voiceCopied[0] = false; // every entry has voice 0
            for (unsigned long v = 1; v < entry->voiceCount; ++v)
                entry->voiceCopied[v] = false;
        }
    }
    // The buffer a voice reads: its own modulation copy of this block (made
    // on first use) when the parameter is modulated, else the ramp's buffer.
    float* getBuffer(unsigned long voice, unsigned long id);
    // getBuffer for a caller that rewrites the first `rewritten` samples
    // from values it reads in the same pass: the copy is marked made, but
    // only the samples after those are copied into it; `from` gets the
    // buffer holding the values getBuffer's copy would start with (the
    // returned buffer itself when there is nothing to gain).
    float* getBufferToRewrite(unsigned long voice, unsigned long id, unsigned long rewritten, const float*& from);
    // The same values for reading only, without making the copy: the copy
    // when modulation has asked for it this block, else the ramp's buffer.
    // A pointer taken before modulation writes does not see what it writes.
    float* readBuffer(unsigned long voice, unsigned long id)
    {
        // Inline for the common entries; the rest (an id without an entry,
        // a copy made this block) goes through getBuffer.
        if (id < buffers.size())
        {
            const ParameterBuffer* entry = buffers[id];
            if (!entry->modulated)
                return entry->buffer;
            if (entry->buffer != nullptr && entry->voiceBuffers != nullptr)
            {
                const unsigned long v = voice < entry->voiceCount ? voice : 0;
                if (entry->voiceBuffers[v] != nullptr && !entry->voiceCopied[v])
                    return entry->buffer;
            }
        }
        return getBuffer(voice, id);
    }
    // Whether what readBuffer returns now holds one value over the block:
    // the published buffer was marked constant and no modulation copy of it
    // has been made this block.
    bool isConstant(unsigned long voice, unsigned long id)
    {
        if (id >= buffers.size())
            return false; // no entry: nothing was published for it
        const ParameterBuffer* entry = buffers[id];
        if (!entry->constant || entry->buffer == nullptr)
            return false;
        if (!entry->modulated || entry->voiceBuffers == nullptr)
            return true;
        const unsigned long v = voice < entry->voiceCount ? voice : 0;
        return entry->voiceBuffers[v] == nullptr || !entry->voiceCopied[v];
    }
    float* operator[](unsigned long id) { return getBuffer(0, id); }
    float getModulatedValue(ParameterElement element, unsigned long sample)
    {
        sample = sample < kMaxFrames - 1 ? sample : kMaxFrames - 1;
        // A voice copy not made yet would hold the published buffer's first
        // `frames` values: read those from the buffer instead of copying a
        // whole block for one value.
        const unsigned long voice = element.perVoice ? lastPlayedVoice : 0;
        if (element.index >= buffers.size())
            checkSize(element.index);
        const ParameterBuffer* entry = buffers[element.index];
        if (entry->modulated && sample < frames && entry->buffer != nullptr && entry->voiceBuffers != nullptr)
        {
            const unsigned long v = voice < entry->voiceCount ? voice : 0;
            if (entry->voiceBuffers[v] != nullptr && !entry->voiceCopied[v])
                return entry->buffer[sample];
        }
        const float* buffer = getBuffer(voice, element.index);
        return buffer != nullptr ? buffer[sample] : 0.0f;
    }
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
