/*
 * Holds one buffer entry per parameter id: the published block buffer `buffer` and, for modulated
 * parameters, per-voice copies that modulation writes into instead of the published buffer.
 * getBuffer copies the published block into a voice's copy on that voice's first request and
 * afterwards returns the copy. getBufferToRewrite does the same but skips the first samples for a
 * caller that overwrites them. setModulatedParameters decides which ids get copies and how many,
 * and checkSize creates entries on demand.
 */
#include "Common/Parameters/ParameterBufferList.h"

#include <algorithm>
#include <cstring>

namespace ZeloraDSP
{
namespace
{
// Each voice copy holds this many floats, so the published block length `frames` has to stay
// within it.
constexpr unsigned long kBufferSize = 4096;
}

ParameterBuffer::~ParameterBuffer()
{
    freeVoices();
}

void ParameterBuffer::freeVoices()
{
    if (voiceBuffers != nullptr)
    {
        for (unsigned long v = 0; v < voiceCount; ++v)
            delete[] voiceBuffers[v];
    }
    delete[] voiceBuffers;
    delete[] voiceCopied;
    // Nulling the pointers lets the destructor or a later allocateVoices call this again without a
    // second delete.
    voiceBuffers = nullptr;
    voiceCopied = nullptr;
}

void ParameterBuffer::allocateVoices(unsigned long voices)
{
    freeVoices();
    voiceCount = std::max(voices, 1UL); // a copy for voice 0 at least
    voiceBuffers = new float*[voiceCount];
    // All copies start at zero with no voice marked as copied.
    voiceCopied = new bool[voiceCount]();
    for (unsigned long v = 0; v < voiceCount; ++v)
        voiceBuffers[v] = new float[kBufferSize]();
    modulated = true;
}

ParameterBufferList::ParameterBufferList(unsigned long idCount)
{
    // Creates entries for ids 0..idCount-1.
    if (idCount > 0)
        checkSize(idCount - 1);
}

ParameterBufferList::~ParameterBufferList()
{
    for (ParameterBuffer* entry : buffers)
        delete entry;
}

void ParameterBufferList::checkSize(unsigned long id)
{
    if (id < buffers.size())
        return;
    buffers.reserve(id + 1);
    // The list only grows. Existing entries keep their buffers.
    while (buffers.size() <= id)
        buffers.push_back(new ParameterBuffer());
}

float* ParameterBufferList::getBuffer(unsigned long voice, unsigned long id)
{
    checkSize(id);
    ParameterBuffer* entry = buffers[id];
    if (!entry->modulated)
        return entry->buffer;
    // A voice past the entry's copies uses copy 0, which is shared by every voice when the
    // parameter has a single copy.
    const unsigned long v = voice < entry->voiceCount ? voice : 0;
    if (entry->voiceBuffers == nullptr || entry->voiceBuffers[v] == nullptr)
        return entry->buffer;
    // Once a voice's copy is marked, later requests return it as it is, including any modulation
    // already added.
    if (!entry->voiceCopied[v])
    {
        // A parameter that never published has nothing to copy: its copy
        // keeps what it held.
        if (entry->buffer != nullptr)
            std::memcpy(entry->voiceBuffers[v], entry->buffer, frames * sizeof(float));
        entry->voiceCopied[v] = true;
    }
    return entry->voiceBuffers[v];
}

float* ParameterBufferList::getBufferToRewrite(unsigned long voice, unsigned long id, unsigned long rewritten,
                                               const float*& from)
{
    checkSize(id);
    ParameterBuffer* entry = buffers[id];
    const unsigned long v = voice < entry->voiceCount ? voice : 0;
    if (!entry->modulated || entry->voiceBuffers == nullptr || entry->voiceBuffers[v] == nullptr
        || entry->voiceCopied[v] || entry->buffer == nullptr || rewritten > frames)
    {
        // Nothing to gain, or samples past the published block that the copy
        // keeps from before: the plain copy.
        float* buffer = getBuffer(voice, id);
        from = buffer;
        return buffer;
    }
    // The caller overwrites samples 0..rewritten-1 of the copy, reading the originals through
    // `from`. ModulationHelper's one-pass sum reads `base` and writes `v` this way.
    float* copy = entry->voiceBuffers[v];
    if (frames > rewritten) // samples nobody rewrites are copied as getBuffer does
        std::memcpy(copy + rewritten, entry->buffer + rewritten, (frames - rewritten) * sizeof(float));
    entry->voiceCopied[v] = true;
    from = entry->buffer;
    return copy;
}

void ParameterBufferList::setModulatedParameters(std::vector<ParameterElement> elements, unsigned long voices)
{
    // Copy counts come from `voices` here; a count of 0 still gives one copy.
    voiceCount = voices;
    std::sort(elements.begin(), elements.end(), ParameterElement::compare);
    for (const ParameterElement& element : elements)
    {
        checkSize(element.index);
        // allocateVoices frees earlier copies, so a repeated call resets each listed entry to
        // zeroed, uncopied buffers.
        buffers[element.index]->allocateVoices(element.perVoice ? voices : 1);
    }
}

bool ParameterBufferList::isParameterModulatedPerVoice(unsigned long id)
{
    checkSize(id);
    // A per-voice parameter allocated with one voice has a single copy and reports false.
    return buffers[id]->voiceCount >= 2;
}
} // namespace ZeloraDSP
