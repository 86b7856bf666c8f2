/*
 * Wraps a SampleWindow and forwards buffer, read-head, marker and zoom changes to it. A new buffer
 * sets the zoom limit and defers a bounds reset to the next update() tick. Files arrive by drag
 * and drop: a reader is made only for an absolute path, and the delegate decides whether to accept
 * and load it. While a file hovers, paint washes the view faintly.
 */
#include "UI/Controls/Samples/SampleView.h"

SampleView::SampleView(SampleControlViewDelegate* controlDelegate)
{
    window = new SampleWindow(controlDelegate);
    formatManager.registerBasicFormats();
    // Frames shown at full zoom; divides the buffer length into the zoom limit.
    framesAtMaxZoom = 100;
    initContentView(window);
}

SampleView::~SampleView()
{
    delete window;
}

juce::String SampleView::getAudioFormats()
{
    juce::String patterns;
    for (int i = 0; i < formatManager.getNumKnownFormats(); ++i)
        for (const auto& extension : formatManager.getKnownFormat(i)->getFileExtensions())
            patterns << "*" << extension << ",";
    // Drops the trailing comma, e.g. "*.wav,*.aiff"; with no formats the string stays empty.
    return patterns.dropLastCharacters(1);
}

void SampleView::updateSampleBuf(float** channels, unsigned int numChannels, unsigned long length)
{
    window->updateSampleBuf(channels, numChannels, length);
    sampleLength = length;
    // A 48000-frame buffer with 100 frames at full zoom gives a limit of 480.
    zoomLimit = (float)length / (float)framesAtMaxZoom;
    // The reset waits for the next update() tick.
    needsBoundsReset = true;
}

void SampleView::updateReadHeads(std::vector<Sampler::ReadPosition> readHeads,
                                 std::vector<GranularSampler::GrainPosition> grains)
{
    window->updateReadHeads(readHeads, grains);
}

void SampleView::setAmplitudeFactor(float factor)
{
    window->setAmplitudeFactor(factor);
}

void SampleView::setReverse(bool reverse)
{
    window->setReverse(reverse);
}

void SampleView::setStart(float value)
{
    window->setStart(value);
}

void SampleView::setEnd(float value)
{
    window->setEnd(value);
}

void SampleView::setLoopStart(float value)
{
    window->setLoopStart(value);
}

void SampleView::setIsLooping(bool looping)
{
    window->setIsLooping(looping);
}

void SampleView::setCrossfade(float value)
{
    window->setCrossfade(value);
}

void SampleView::update()
{
    // Runs once per new buffer, then clears the flag.
    if (needsBoundsReset)
    {
        resetBounds();
        needsBoundsReset = false;
    }
    window->update();
}

juce::AudioFormatReader* SampleView::createReader(const juce::String& path)
{
    // A relative or empty name names no file.
    if (!juce::File::isAbsolutePath(path))
        return nullptr;
    // Null when no registered format reads the file.
    return formatManager.createReaderFor(juce::File(path));
}

void SampleView::loadFile(juce::File file)
{
    if (delegate == nullptr)
        return;
    // A relative path or an unreadable file loads nothing.
    if (auto* reader = createReader(file.getFullPathName()))
        delegate->loadSampleFromReader(reader);
}

void SampleView::cropSample(float start, float end)
{
    if (delegate != nullptr)
        delegate->cropSampleRegion(start, end);
}

void SampleView::paint(juce::Graphics& g)
{
    if (isDraggingFile)
        g.fillAll(Zelora::white.withAlpha(0.05f));
}

void SampleView::onInteractionStarted()
{
    window->setIsInteracting(true);
}

void SampleView::onInteractionEnded()
{
    window->setIsInteracting(false);
}

void SampleView::onZoomAndPanChanged(float start, float end, float touch)
{
    window->updateWindow(start, end, touch);
}

bool SampleView::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (delegate == nullptr)
        return false;
    // An empty drag asks the delegate with a null reader.
    return delegate->isSampleAccepted(files.isEmpty() ? nullptr : createReader(files[0]));
}

void SampleView::fileDragEnter(const juce::StringArray&, int, int)
{
    isDraggingFile = true;
    repaint();
}

void SampleView::fileDragExit(const juce::StringArray&)
{
    isDraggingFile = false;
    repaint();
}

void SampleView::filesDropped(const juce::StringArray& files, int, int)
{
    if (!files.isEmpty())
        loadFile(juce::File::isAbsolutePath(files[0]) ? juce::File(files[0]) : juce::File());
    // The highlight clears whether or not anything loaded.
    isDraggingFile = false;
    repaint();
}
