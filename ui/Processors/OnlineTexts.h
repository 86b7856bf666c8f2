#pragma once

#include <atomic>
#include <thread>

#include <juce_core/juce_core.h>

// The two texts a processor fetches once from the maker's server: the latest
// version number and the address of the help page. One background thread
// fetches them, the first then the second, with a plain GET each; the message
// thread polls the getters. Failures are silent and leave a text empty.
//
// Every wait is bounded: a request gives up after a few seconds, and stop()
// (or the destructor) returns within about a tenth of a second, even while a
// server holds a connection open without answering.
class OnlineTexts
{
public:
    struct Addresses
    {
        juce::String latestVersion;
        juce::String helpUrl;
    };

    OnlineTexts(juce::String productCode, Addresses addresses);
    ~OnlineTexts();

    // The maker's endpoints, each with the product code as its one query
    // parameter.
    // ZELORA_ONLINE_BASE_URL (e.g. "http://127.0.0.1:8080"), when set, replaces the maker's address in both.
    static Addresses defaultAddresses(const juce::String& productCode);

    // Starts the fetch; later calls do nothing.
    void start();
    // Cancels the fetch and waits for its thread. Texts already fetched stay.
    void stop();

    // Empty until the text has arrived, then the whole text, trimmed.
    juce::String getLatestVersion() const;
    juce::String getHelpUrl() const;
    // True once the thread has nothing more to do (both fetches tried, or
    // stopped).
    bool isFinished() const;

    const juce::String& getProductCode() const { return productCode; }
    const Addresses& getAddresses() const { return addresses; }

private:
    // Written once by the fetching thread, then published by its flag.
    struct PublishedText
    {
        juce::String text;
        std::atomic<bool> ready { false };

        void publish(juce::String value);
        juce::String read() const;
    };

    void run();
    juce::String fetch(const juce::String& address) const;

    const juce::String productCode;
    const Addresses addresses;

    PublishedText latestVersion, helpUrl;
    std::atomic<bool> cancelled { false }, finished { false };
    bool started = false;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE(OnlineTexts)
};
