#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <juce_core/juce_core.h>

// The two texts the product fetches from its maker's server: the latest
// version number and the address of the help page. One background thread
// fetches them, the first then the second, with a plain GET each; failures
// are silent and leave a text empty.
//
// Nothing here ever waits for that thread. It is detached and owns, through a
// shared pointer, everything it touches, so it may outlive the object that
// started it, every processor and even the host's last reference to the
// plug-in's module: starting it pins the module in memory (it is never
// unloaded from then on), so the code it runs stays mapped until it returns,
// however long the system's name lookup takes. Only the process's exit
// stops for it: it cancels every fetch and waits a moment for each to leave
// libcurl before OpenSSL tears down its state.
//
// A host process fetches the texts once: forProcess() hands every processor
// the same texts, started by the first.
class OnlineTexts
{
public:
    struct Addresses
    {
        juce::String latestVersion;
        juce::String helpUrl;
    };

    // Fetches one address and returns the answer, or an empty text on any
    // failure. Runs on the fetching thread; `cancelled` turns true when nobody
    // wants the answer any more, and a fetch should then give up where it can.
    using Fetch = std::function<std::string(const std::string& address, const std::atomic<bool>& cancelled)>;

    // Empty `fetch`: the HTTP fetch below.
    OnlineTexts(juce::String productCode, Addresses addresses, Fetch fetch = {});
    // Cancels the fetch; returns at once.
    ~OnlineTexts();

    // The maker's endpoints, each with the product code as its one query
    // parameter.
    // ZELORA_ONLINE_BASE_URL (e.g. "http://127.0.0.1:8080"), when set, replaces the maker's address in both.
    static Addresses defaultAddresses(const juce::String& productCode);

    // A GET with libcurl: only a 200 answer of at most 1 KB counts, trimmed.
    // Its own time-outs bound it; cancelling ends it within a twentieth of a
    // second, and a name lookup still running is left to finish on its own.
    static std::string httpFetch(const std::string& address, const std::atomic<bool>& cancelled,
                                 const std::string& userAgent);

    // The texts of this process for a product, from the default addresses:
    // the first call creates them and starts their fetch, later calls return
    // the same object. Never waits.
    static std::shared_ptr<OnlineTexts> forProcess(const juce::String& productCode);
    // Forgets the process's texts (cancelling their fetch) and has the next
    // forProcess() fetch with `fetch` (empty: HTTP). For tests.
    static void resetProcessTexts(Fetch fetch = {});

    // Starts the fetch; later calls do nothing.
    void start();
    // Asks the fetch to give up; returns at once. Texts already fetched stay.
    void cancel();

    // Any thread: empty until the text has arrived, then the whole text.
    juce::String getLatestVersion() const;
    juce::String getHelpUrl() const;
    // Any thread, lock-free and without allocating: how many of the two texts
    // have been published so far (0, 1 or 2). A reader that remembers the
    // count knows when to read the texts again.
    int getArrivals() const;
    // True once the thread has nothing more to do (both fetches tried, or
    // cancelled).
    bool isFinished() const;

    const juce::String& getProductCode() const { return productCode; }
    const Addresses& getAddresses() const { return addresses; }

private:
    struct Shared;

    const juce::String productCode;
    const Addresses addresses;
    std::shared_ptr<Shared> shared;
    bool started = false;

    JUCE_DECLARE_NON_COPYABLE(OnlineTexts)
};
