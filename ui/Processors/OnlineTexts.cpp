#include "OnlineTexts.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

// libcurl is driven directly rather than through juce::URL: JUCE's curl stream
// calls its progress callback only while posting, so a GET cannot be aborted
// from there, and its cancel() takes effect only after a select() of up to a
// second. Here the request runs on a curl multi handle polled in short slices,
// so the cancel flag is seen within one slice and curl's own timeouts bound
// the whole request. A name lookup runs on curl's resolver thread; a cancelled
// transfer leaves that thread to finish on its own instead of waiting for it.

namespace
{
constexpr long connectTimeoutMs = 2000;
constexpr long requestTimeoutMs = 4000;
constexpr int cancelCheckMs = 50;
// Both answers are one short line; anything longer is not ours.
constexpr size_t maxAnswerBytes = 1024;

struct Answer
{
    std::string body;
};

size_t collectAnswer(char* data, size_t size, size_t count, void* user)
{
    auto& answer = *static_cast<Answer*>(user);
    const auto bytes = size * count;

    if (answer.body.size() + bytes > maxAnswerBytes)
        return 0; // curl ends the transfer with CURLE_WRITE_ERROR

    answer.body.append(data, bytes);
    return bytes;
}

struct Transfer
{
    CURLM* multi = curl_multi_init();
    CURL* easy = curl_easy_init();
    bool added = false;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    ~Transfer()
    {
        if (added)
            curl_multi_remove_handle(multi, easy);
        if (easy != nullptr)
            curl_easy_cleanup(easy);
        if (multi != nullptr)
            curl_multi_cleanup(multi);
    }
};

template <typename Value>
bool setOption(CURL* easy, CURLoption option, Value value)
{
    return curl_easy_setopt(easy, option, value) == CURLE_OK;
}

juce::String trimmedBase(juce::String base)
{
    base = base.trim();
    while (base.endsWithChar('/'))
        base = base.dropLastCharacters(1);
    return base;
}

std::string trimmed(const std::string& text)
{
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    size_t first = 0, last = text.size();
    while (first < last && isSpace(text[first]))
        ++first;
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// What a fetching thread and those that stop it share.
struct FetchControl
{
    std::atomic<bool> cancelled{false}, finished{false};
};

// Keeps the shared object that holds this code loaded for the rest of the
// process. A fetching thread may still be inside the system's name lookup
// when the host lets go of the last instance and unloads the plug-in; were
// the module unmapped then, the thread would return into nothing. In an
// executable this finds nothing to pin, which is right: executables stay.
void pinThisModule()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&pinThisModule), &info) == 0 || info.dli_fname == nullptr)
        return;
    // The handle is kept on purpose: RTLD_NODELETE makes the pin permanent.
    [[maybe_unused]] void* const handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace

// Everything the fetching thread touches, kept alive by the thread itself.
struct OnlineTexts::Shared
{
    // Written once by the fetching thread, then published by its flag.
    struct PublishedText
    {
        std::string text;
        std::atomic<bool> ready{false};

        juce::String read() const
        {
            return ready.load(std::memory_order_acquire)
                       ? juce::String::fromUTF8(text.data(), static_cast<int>(text.size()))
                       : juce::String();
        }
    };

    Shared(std::string latestVersionAddress, std::string helpUrlAddress, Fetch fetchFunction)
        : latestVersionAddress(std::move(latestVersionAddress)),
          helpUrlAddress(std::move(helpUrlAddress)),
          fetch(std::move(fetchFunction))
    {
    }

    void publish(PublishedText& target, std::string value)
    {
        target.text = std::move(value);
        target.ready.store(true, std::memory_order_release);
        arrivals.fetch_add(1, std::memory_order_acq_rel);
    }

    void run()
    {
        publish(latestVersion, fetchOne(latestVersionAddress));
        if (!control->cancelled.load(std::memory_order_acquire))
            publish(helpUrl, fetchOne(helpUrlAddress));
        control->finished.store(true, std::memory_order_release);
    }

    std::string fetchOne(const std::string& address) const
    {
        if (address.empty() || control->cancelled.load(std::memory_order_acquire))
            return {};
        try
        {
            return fetch(address, control->cancelled);
        }
        catch (...)
        {
            // A failing fetch is a missing text, as when offline.
            return {};
        }
    }

    const std::string latestVersionAddress, helpUrlAddress;
    const Fetch fetch;
    PublishedText latestVersion, helpUrl;
    std::atomic<int> arrivals{0};
    const std::shared_ptr<FetchControl> control = std::make_shared<FetchControl>();
};

namespace
{
// Every fetch that was started, so that the process can stop them on exit.
struct RunningFetches
{
    std::mutex mutex;
    std::vector<std::weak_ptr<FetchControl>> controls;
};

// Never destroyed: it is read by the exit handler below.
RunningFetches& runningFetches()
{
    static auto* const fetches = new RunningFetches();
    return *fetches;
}

// At exit, the C library runs the handlers in reverse order of registration,
// and OpenSSL (under libcurl) registers one that frees its global state. A
// fetch still inside libcurl then would use freed state, so this handler,
// registered after curl's initialisation, runs before OpenSSL's: it cancels
// every fetch and gives each a short while to leave libcurl, which a
// cancelled fetch does within one polling slice. A name lookup that is stuck
// stays stuck on curl's resolver thread, which touches no OpenSSL state.
void stopFetchesAtExit()
{
    auto& fetches = runningFetches();
    const std::lock_guard<std::mutex> lock(fetches.mutex);
    std::vector<std::shared_ptr<FetchControl>> running;
    for (const auto& weak : fetches.controls)
        if (auto control = weak.lock())
        {
            control->cancelled.store(true, std::memory_order_release);
            running.push_back(std::move(control));
        }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    for (const auto& control : running)
        while (!control->finished.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void prepareProcessForFetches()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Initialised here, on the caller's thread, rather than implicitly by
        // the first fetch, so that OpenSSL's exit handler exists before ours.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        std::atexit(stopFetchesAtExit);
    });
}
} // namespace

OnlineTexts::OnlineTexts(juce::String code, Addresses urls, Fetch fetch)
    : productCode(std::move(code)), addresses(std::move(urls))
{
    if (!fetch)
        fetch = [agent = productCode.toStdString()](const std::string& address, const std::atomic<bool>& cancelled) {
            return httpFetch(address, cancelled, agent);
        };
    shared = std::make_shared<Shared>(addresses.latestVersion.toStdString(), addresses.helpUrl.toStdString(),
                                      std::move(fetch));
}

OnlineTexts::~OnlineTexts()
{
    cancel();
}

OnlineTexts::Addresses OnlineTexts::defaultAddresses(const juce::String& code)
{
    auto base = trimmedBase(juce::SystemStats::getEnvironmentVariable("ZELORA_ONLINE_BASE_URL", {}));

    if (base.isEmpty())
        base = juce::String("https://") + "www." + "zelora" + "-audio" + ".com";

    const auto api = base + "/" + "api" + "/";
    const auto query = juce::String("?") + "product" + "=" + juce::URL::addEscapeChars(code, true);

    return {api + "latest" + "-version" + query, api + "help" + "-url" + query};
}

namespace
{
struct ProcessTexts
{
    std::mutex mutex;
    std::map<juce::String, std::shared_ptr<OnlineTexts>> byProduct;
    OnlineTexts::Fetch fetch;
};

// Never destroyed: the process's texts must not be torn down under a
// processor that a host destroys late during its own exit.
ProcessTexts& processTexts()
{
    static auto* const texts = new ProcessTexts();
    return *texts;
}
} // namespace

std::shared_ptr<OnlineTexts> OnlineTexts::forProcess(const juce::String& code)
{
    auto& process = processTexts();
    const std::lock_guard<std::mutex> lock(process.mutex);
    auto& texts = process.byProduct[code];
    if (texts == nullptr)
    {
        texts = std::make_shared<OnlineTexts>(code, defaultAddresses(code), process.fetch);
        texts->start();
    }
    return texts;
}

void OnlineTexts::resetProcessTexts(Fetch fetch)
{
    auto& process = processTexts();
    const std::lock_guard<std::mutex> lock(process.mutex);
    for (auto& entry : process.byProduct)
        entry.second->cancel();
    process.byProduct.clear();
    process.fetch = std::move(fetch);
}

void OnlineTexts::start()
{
    if (started)
        return;

    started = true;
    pinThisModule();
    prepareProcessForFetches();

    try
    {
        std::thread([state = shared] { state->run(); }).detach();
        auto& fetches = runningFetches();
        const std::lock_guard<std::mutex> lock(fetches.mutex);
        // Entries of fetches that ended are reused, so the list stays short.
        auto slot = std::find_if(fetches.controls.begin(), fetches.controls.end(),
                                 [](const auto& weak) { return weak.expired(); });
        if (slot != fetches.controls.end())
            *slot = shared->control;
        else
            fetches.controls.push_back(shared->control);
    }
    catch (const std::system_error&)
    {
        // No thread, no texts: the same as being offline.
        shared->control->finished.store(true, std::memory_order_release);
    }
}

void OnlineTexts::cancel()
{
    shared->control->cancelled.store(true, std::memory_order_release);
}

juce::String OnlineTexts::getLatestVersion() const
{
    return shared->latestVersion.read();
}

juce::String OnlineTexts::getHelpUrl() const
{
    return shared->helpUrl.read();
}

int OnlineTexts::getArrivals() const
{
    return shared->arrivals.load(std::memory_order_acquire);
}

bool OnlineTexts::isFinished() const
{
    return shared->control->finished.load(std::memory_order_acquire);
}

std::string OnlineTexts::httpFetch(const std::string& address, const std::atomic<bool>& cancelled,
                                   const std::string& userAgent)
{
    if (address.empty() || cancelled.load(std::memory_order_acquire))
        return {};

    Transfer transfer;
    Answer answer;
    answer.body.reserve(maxAnswerBytes);

    auto* easy = transfer.easy;
    if (transfer.multi == nullptr || easy == nullptr)
        return {};

    const bool configured = setOption(easy, CURLOPT_URL, address.c_str())
                            && setOption(easy, CURLOPT_HTTPGET, 1L)
                            // Signals cannot be used for timeouts in a host's threads.
                            && setOption(easy, CURLOPT_NOSIGNAL, 1L)
                            && setOption(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs)
                            && setOption(easy, CURLOPT_TIMEOUT_MS, requestTimeoutMs)
                            && setOption(easy, CURLOPT_PROTOCOLS_STR, "http,https")
                            && setOption(easy, CURLOPT_FOLLOWLOCATION, 1L) && setOption(easy, CURLOPT_MAXREDIRS, 3L)
                            && setOption(easy, CURLOPT_USERAGENT, userAgent.c_str())
                            && setOption(easy, CURLOPT_WRITEFUNCTION, collectAnswer)
                            && setOption(easy, CURLOPT_WRITEDATA, static_cast<void*>(&answer));
    if (!configured)
        return {};

#if LIBCURL_VERSION_NUM >= 0x075700
    // A cancelled transfer whose name lookup is still running does not wait
    // for the resolver thread (older curl joins it, bounded by the system's
    // resolver time-out).
    setOption(easy, CURLOPT_QUICK_EXIT, 1L);
#endif

    if (curl_multi_add_handle(transfer.multi, easy) != CURLM_OK)
        return {};

    transfer.added = true;

    for (int running = 1;;)
    {
        if (cancelled.load(std::memory_order_acquire))
            return {};

        if (curl_multi_perform(transfer.multi, &running) != CURLM_OK)
            return {};

        if (running == 0)
            break;

        if (curl_multi_poll(transfer.multi, nullptr, 0, cancelCheckMs, nullptr) != CURLM_OK)
            return {};
    }

    auto result = CURLE_FAILED_INIT;
    int left = 0;
    while (auto* message = curl_multi_info_read(transfer.multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            result = message->data.result;

    long status = 0;
    if (result != CURLE_OK || curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200)
        return {};

    return trimmed(answer.body);
}
