#include "OnlineTexts.h"

#include <memory>
#include <string>
#include <system_error>

#include <curl/curl.h>

// libcurl is driven directly rather than through juce::URL: JUCE's curl stream
// calls its progress callback only while posting, so a GET cannot be aborted
// from there, and its cancel() takes effect only after a select() of up to a
// second. Here the request runs on a curl multi handle polled in short slices,
// so the cancel flag is seen within one slice and curl's own timeouts bound
// the whole request. One wait is left to the system: a name lookup still in
// progress when cancelled is waited for by curl's cleanup (its resolver
// thread must not outlive the library).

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
} // namespace

void OnlineTexts::PublishedText::publish(juce::String value)
{
    text = std::move(value);
    ready.store(true, std::memory_order_release);
}

juce::String OnlineTexts::PublishedText::read() const
{
    return ready.load(std::memory_order_acquire) ? text : juce::String();
}

OnlineTexts::OnlineTexts(juce::String code, Addresses urls)
    : productCode(std::move(code)), addresses(std::move(urls))
{
}

OnlineTexts::~OnlineTexts()
{
    stop();
}

OnlineTexts::Addresses OnlineTexts::defaultAddresses(const juce::String& code)
{
    auto base = trimmedBase(juce::SystemStats::getEnvironmentVariable("ZELORA_ONLINE_BASE_URL", {}));

    if (base.isEmpty())
        base = juce::String("https://") + "www." + "zelora" + "-audio" + ".com";

    const auto api = base + "/" + "api" + "/";
    const auto query = juce::String("?") + "product" + "=" + juce::URL::addEscapeChars(code, true);

    return { api + "latest" + "-version" + query, api + "help" + "-url" + query };
}

void OnlineTexts::start()
{
    if (started)
        return;

    started = true;

    try
    {
        worker = std::thread([this] { run(); });
    }
    catch (const std::system_error&)
    {
        // No thread, no texts: the same as being offline.
        finished.store(true, std::memory_order_release);
    }
}

void OnlineTexts::stop()
{
    cancelled.store(true, std::memory_order_release);

    if (worker.joinable())
        worker.join();

    finished.store(true, std::memory_order_release);
}

juce::String OnlineTexts::getLatestVersion() const
{
    return latestVersion.read();
}

juce::String OnlineTexts::getHelpUrl() const
{
    return helpUrl.read();
}

bool OnlineTexts::isFinished() const
{
    return finished.load(std::memory_order_acquire);
}

void OnlineTexts::run()
{
    latestVersion.publish(fetch(addresses.latestVersion));

    if (! cancelled.load(std::memory_order_acquire))
        helpUrl.publish(fetch(addresses.helpUrl));

    finished.store(true, std::memory_order_release);
}

juce::String OnlineTexts::fetch(const juce::String& address) const
{
    if (address.isEmpty() || cancelled.load(std::memory_order_acquire))
        return {};

    Transfer transfer;
    Answer answer;
    answer.body.reserve(maxAnswerBytes);

    auto* easy = transfer.easy;
    if (transfer.multi == nullptr || easy == nullptr)
        return {};

    const bool configured = setOption(easy, CURLOPT_URL, address.toRawUTF8())
                            && setOption(easy, CURLOPT_HTTPGET, 1L)
                            // Signals cannot be used for timeouts in a host's threads.
                            && setOption(easy, CURLOPT_NOSIGNAL, 1L)
                            && setOption(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs)
                            && setOption(easy, CURLOPT_TIMEOUT_MS, requestTimeoutMs)
                            && setOption(easy, CURLOPT_PROTOCOLS_STR, "http,https")
                            && setOption(easy, CURLOPT_FOLLOWLOCATION, 1L)
                            && setOption(easy, CURLOPT_MAXREDIRS, 3L)
                            && setOption(easy, CURLOPT_USERAGENT, productCode.toRawUTF8())
                            && setOption(easy, CURLOPT_WRITEFUNCTION, collectAnswer)
                            && setOption(easy, CURLOPT_WRITEDATA, static_cast<void*>(&answer));

    if (! configured || curl_multi_add_handle(transfer.multi, easy) != CURLM_OK)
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

    return juce::String::fromUTF8(answer.body.data(), static_cast<int>(answer.body.size())).trim();
}
