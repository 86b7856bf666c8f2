/*
 * Tests OnlineTexts, which fetches two short texts, a latest version and a help address, from HTTP
 * addresses on a fetching thread. A one-thread loopback server answers scripted replies or stalls,
 * a closed port stands for an unreachable server, and StuckResolver stands for a lookup that never
 * ends. The tests cover the default addresses and their override by environment variable, which
 * replies are kept, and prompt return from cancel and destruction. They also check that the
 * process-wide instance from forProcess runs a single fetch for all its users.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Processors/OnlineTexts.h"
#include "support/StuckResolver.h"

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const juce::String productCode = "zlraarp";

// A proxy from the environment must not sit between the fetcher and the
// servers below.
class NoProxyEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { setenv("no_proxy", "127.0.0.1,localhost", 1); }
};
// Registered during static initialisation; gtest takes ownership of the environment, and the
// pointer is never read.
[[maybe_unused]] const auto* const noProxy = ::testing::AddGlobalTestEnvironment(new NoProxyEnvironment);

// Sets an environment variable (or removes it) and restores it afterwards.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const char* variableName, const char* value) : name(variableName)
    {
        // The old value is copied now, since the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name))
            previous = old;
        // A null value removes the variable, so a test can check the unset case.
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    ~ScopedEnvironmentVariable()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    // Empty when the variable was unset, so the destructor removes it instead of setting it to an
    // empty string.
    std::optional<std::string> previous;
};

// A one-thread HTTP server on an ephemeral port of 127.0.0.1. It answers the
// paths it knows (query left out) and 404 to the rest, or, when stalling,
// accepts and reads every request and never answers.
class TestServer
{
public:
    struct Reply
    {
        int status;
        std::string body;
    };

    explicit TestServer(std::map<std::string, Reply> pathReplies, bool stallForever = false)
        : replies(std::move(pathReplies)), stall(stallForever)
    {
        // The zeroed address has port 0, so bind picks a free ephemeral port, which getsockname
        // then reads back into address.
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0
            || listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot open the test server");
        port = ntohs(address.sin_port);
        thread = std::thread([this] { serve(); });
    }

    ~TestServer()
    {
        // Shutdown order: stop the loop, then join the thread so nothing touches heldConnections
        // any more, then close the held connections and the listener.
        stopping = true;
        thread.join();
        for (const int connection : heldConnections)
            close(connection);
        close(listener);
    }

    juce::String baseAddress() const { return "http://127.0.0.1:" + juce::String(port); }

    std::vector<std::string> requestLines() const
    {
        // Copied under the lock, since the server thread appends concurrently.
        const std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }

    // Polls every 5 ms until count request lines are recorded, returning false once the timeout
    // passes.
    bool waitForRequests(size_t count, Clock::duration timeout) const
    {
        const auto deadline = Clock::now() + timeout;
        while (requestLines().size() < count)
        {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

private:
    bool waitReadable(int fd) const
    {
        while (!stopping)
        {
            pollfd entry{fd, POLLIN, 0};
            // Polls in 10 ms slices so the stopping flag is seen within about that time; it
            // returns false only once stopping is set.
            if (poll(&entry, 1, 10) > 0)
                return true;
        }
        return false;
    }

    void serve()
    {
        while (waitReadable(listener))
        {
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;

            std::string request;
            char chunk[1024];
            // Reads until the blank line that ends the headers; any request body is never read.
            while (request.find("\r\n\r\n") == std::string::npos && waitReadable(connection))
            {
                const auto got = recv(connection, chunk, sizeof(chunk), 0);
                if (got <= 0)
                    break;
                request.append(chunk, static_cast<size_t>(got));
            }

            // Only the request line is kept. It is recorded before any reply, so a stalled request
            // still counts.
            const auto requestLine = request.substr(0, request.find("\r\n"));
            {
                const std::lock_guard<std::mutex> lock(mutex);
                requests.push_back(requestLine);
            }

            if (stall)
            {
                // The connection stays open and unanswered until the destructor, so the client
                // waits on a live connection.
                heldConnections.push_back(connection);
                continue;
            }

            const auto target = requestLine.substr(0, requestLine.rfind(' '));
            // For "GET /api/help-url?product=x HTTP/1.1", dropping from the last space gives "GET
            // /api/help-url?product=x". Cutting at '?' and after the first space then leaves
            // "/api/help-url".
            const auto path = target.substr(0, target.find('?')).substr(target.find(' ') + 1);
            const auto found = replies.find(path);
            const auto reply = found != replies.end() ? found->second : Reply{404, "Not Found"};
            const auto response = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: text/plain\r\n"
                                  + "Content-Length: " + std::to_string(reply.body.size())
                                  + "\r\nConnection: close\r\n\r\n" + reply.body;
            // MSG_NOSIGNAL keeps a client that already hung up from raising SIGPIPE in the test
            // process. The result is not needed, because the connection is closed either way.
            [[maybe_unused]] const auto sent = send(connection, response.data(), response.size(), MSG_NOSIGNAL);
            close(connection);
        }
    }

    const std::map<std::string, Reply> replies;
    const bool stall;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    // Touched only by the server thread until the destructor's join, so it needs no lock.
    std::vector<int> heldConnections;
    // Guards requests only.
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::thread thread;
};

bool waitUntilFinished(const OnlineTexts& texts, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!texts.isFinished())
    {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A port on 127.0.0.1 with nothing listening on it.
int closedPort()
{
    // Binding to port 0 makes the system hand out a free port; closing the socket again leaves
    // nothing listening there, so connections are refused at once.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

TEST(OnlineTextsAddressTest, DefaultAddressesCarryTheProductCode)
{
    struct Case
    {
        const char* baseVariable;
        const char* latestVersion;
        const char* helpUrl;
    };
    // Unset and empty variables both give the default server. A set base is trimmed of surrounding
    // whitespace, and its trailing slash is not doubled before api.
    const Case cases[] = {
        {nullptr, "https://www.zelora-audio.com/api/latest-version?product=zlraarp",
         "https://www.zelora-audio.com/api/help-url?product=zlraarp"},
        {"", "https://www.zelora-audio.com/api/latest-version?product=zlraarp",
         "https://www.zelora-audio.com/api/help-url?product=zlraarp"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/api/latest-version?product=zlraarp",
         "http://127.0.0.1:8080/api/help-url?product=zlraarp"},
        {" http://127.0.0.1:8080/base/ \n", "http://127.0.0.1:8080/base/api/latest-version?product=zlraarp",
         "http://127.0.0.1:8080/base/api/help-url?product=zlraarp"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.baseVariable == nullptr ? "(unset)" : c.baseVariable);
        const ScopedEnvironmentVariable base("ZELORA_ONLINE_BASE_URL", c.baseVariable);
        const auto addresses = OnlineTexts::defaultAddresses(productCode);
        EXPECT_EQ(addresses.latestVersion, c.latestVersion);
        EXPECT_EQ(addresses.helpUrl, c.helpUrl);
    }

    const ScopedEnvironmentVariable base("ZELORA_ONLINE_BASE_URL", nullptr);
    // The product code is percent-encoded in the query: space becomes %20 and ampersand %26.
    EXPECT_TRUE(OnlineTexts::defaultAddresses("a b&c").latestVersion.endsWith("?product=a%20b%26c"));
}

TEST(OnlineTextsTest, BothTextsArriveFromTheRedirectedDefaultAddresses)
{
    TestServer server({{"/api/latest-version", {200, "  1.4.0\r\n"}},
                       {"/api/help-url", {200, "https://help.example/arp\n"}}});
    const ScopedEnvironmentVariable base("ZELORA_ONLINE_BASE_URL", server.baseAddress().toRawUTF8());
    OnlineTexts texts(productCode, OnlineTexts::defaultAddresses(productCode));

    // Before start nothing is fetched: both texts are empty and the fetch counts as unfinished.
    EXPECT_EQ(texts.getLatestVersion(), "");
    EXPECT_EQ(texts.getHelpUrl(), "");
    EXPECT_FALSE(texts.isFinished());

    texts.start();
    ASSERT_TRUE(waitUntilFinished(texts, 10s));

    // Replies are trimmed of surrounding spaces and line ends.
    EXPECT_EQ(texts.getLatestVersion(), "1.4.0");
    EXPECT_EQ(texts.getHelpUrl(), "https://help.example/arp");
    // The requests arrive in this order, version first, with the query carrying the product code.
    EXPECT_EQ(server.requestLines(), (std::vector<std::string>{"GET /api/latest-version?product=zlraarp HTTP/1.1",
                                                               "GET /api/help-url?product=zlraarp HTTP/1.1"}));

    // Once fetched, a text stays, and a second start asks nothing more.
    texts.start();
    // Cancelling right after a second start must not clear the texts already fetched.
    texts.cancel();
    EXPECT_EQ(texts.getLatestVersion(), "1.4.0");
    EXPECT_EQ(server.requestLines().size(), 2u);
}

TEST(OnlineTextsTest, OnlyAnOkAnswerOfAtMostOneKilobyteIsKept)
{
    struct Case
    {
        const char* name;
        TestServer::Reply reply;
        const char* expected;
    };
    // A reply of exactly 1024 bytes is kept whole; a null expected means the body itself. 1025
    // bytes are refused even though trimming would leave 1.4.0, so the size counts before
    // trimming. Other statuses than 200 give empty texts.
    const Case cases[] = {
        {"ok, trimmed", {200, "\t1.4.0 \r\n"}, "1.4.0"},
        {"ok, exactly 1 KB", {200, std::string(1024, '7')}, nullptr},
        {"not found", {404, "1.4.0"}, ""},
        {"server error", {500, "1.4.0"}, ""},
        {"no content", {204, ""}, ""},
        {"over 1 KB", {200, "1.4.0" + std::string(1020, ' ')}, ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestServer server({{"/v", c.reply}, {"/h", c.reply}});
        OnlineTexts texts(productCode, {server.baseAddress() + "/v", server.baseAddress() + "/h"});
        texts.start();
        ASSERT_TRUE(waitUntilFinished(texts, 10s));

        const juce::String expected = c.expected != nullptr ? juce::String(c.expected) : juce::String(c.reply.body);
        EXPECT_EQ(texts.getLatestVersion(), expected);
        EXPECT_EQ(texts.getHelpUrl(), expected);
        // In every case both paths are asked, so a failed first fetch does not stop the second.
        EXPECT_EQ(server.requestLines().size(), 2u);
    }
}

TEST(OnlineTextsTest, AnUnreachableServerGivesTwoEmptyTextsQuickly)
{
    const auto base = "http://127.0.0.1:" + juce::String(closedPort());
    OnlineTexts texts(productCode, {base + "/v", base + "/h"});

    const auto begin = Clock::now();
    texts.start();
    // A refused connection must end both fetches within 2 s, well inside the 3 s wait.
    ASSERT_TRUE(waitUntilFinished(texts, 3s));
    EXPECT_LT(Clock::now() - begin, 2s);

    EXPECT_EQ(texts.getLatestVersion(), "");
    EXPECT_EQ(texts.getHelpUrl(), "");
}

TEST(OnlineTextsTest, DestroyingWhileAServerNeverAnswersReturnsPromptly)
{
    TestServer server({}, true);
    auto texts = std::make_unique<OnlineTexts>(productCode, OnlineTexts::Addresses{server.baseAddress() + "/v",
                                                                                   server.baseAddress() + "/h"});
    texts->start();

    // The request has been sent: the fetcher now waits on the open connection.
    ASSERT_TRUE(server.waitForRequests(1, 3s));
    // Gives the fetcher time to block on the silent connection before the test checks it and
    // destroys it.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(texts->isFinished());

    const auto begin = Clock::now();
    // Destruction must cancel the pending request rather than wait for an answer that never comes.
    texts.reset();
    EXPECT_LT(Clock::now() - begin, 2s);

    // The second text is not asked for once the fetch is cancelled.
    EXPECT_EQ(server.requestLines().size(), 1u);
}
// An offline studio: the system's resolver never answers. Neither giving up
// on the texts nor the fetching thread waits for the lookup; curl's resolver
// thread is left to end whenever the lookup does.
TEST(OnlineTextsTest, ALookupThatNeverEndsHoldsNothingUp)
{
    auto texts = std::make_unique<OnlineTexts>(productCode, OnlineTexts::Addresses{"http://updates.stuck.test/v",
                                                                                   "http://updates.stuck.test/h"});
    const auto lookupsBefore = StuckResolver::lookups();
    texts->start();
    // Waits until the fetch has reached the resolver, so cancel is tested while the lookup is
    // stuck.
    ASSERT_TRUE(StuckResolver::waitForLookups(lookupsBefore + 1, 3000ms));

    auto begin = Clock::now();
    texts->cancel();
    EXPECT_LT(Clock::now() - begin, 100ms);
    ASSERT_TRUE(waitUntilFinished(*texts, 1s)) << "the fetching thread waits for the stuck lookup";
    EXPECT_EQ(StuckResolver::blocked(), 1) << "the lookup is still stuck, yet nothing waits for it";
    EXPECT_EQ(texts->getLatestVersion(), "");
    begin = Clock::now();
    texts.reset();
    EXPECT_LT(Clock::now() - begin, 100ms);

    // Lets the stuck lookup end and waits for it, so no blocked lookup carries over into later
    // tests.
    StuckResolver::release();
    EXPECT_TRUE(StuckResolver::waitUntilNoneBlocked(3000ms));
}
// The process's texts while their fetch hangs: twenty users (processors)
// come and go, each letting go at once, and one fetch serves them all; the
// next user after them still gets the same texts.
TEST(OnlineTextsTest, TheProcessFetchesOnceWhileUsersComeAndGo)
{
    struct Count
    {
        std::atomic<int> started{0};
    };
    // Shared so that the count stays alive for the fetch function, which may run on after this
    // test's locals are gone.
    const auto count = std::make_shared<Count>();
    // Replaces the process texts' fetch with one that counts its starts and blocks until
    // cancelled, so the fetch hangs for as long as the test needs.
    OnlineTexts::resetProcessTexts([count](const std::string&, const std::atomic<bool>& cancelled) {
        ++count->started;
        while (!cancelled.load())
            std::this_thread::sleep_for(1ms);
        return std::string();
    });

    const OnlineTexts* first = nullptr;
    for (int user = 0; user < 20; ++user)
    {
        auto texts = OnlineTexts::forProcess(productCode);
        if (first == nullptr)
            first = texts.get();
        // Every user gets the same object even after the previous user has let go, so the process
        // keeps it alive between users.
        EXPECT_EQ(texts.get(), first);
        const auto begin = Clock::now();
        texts.reset();
        // Letting go must not wait for the hanging fetch.
        EXPECT_LT(Clock::now() - begin, 100ms);
    }
    // Waits up to 3 s for the single fetch to start, since it may begin on another thread after
    // the users are gone.
    for (const auto deadline = Clock::now() + 3s; count->started.load() == 0 && Clock::now() < deadline;)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(count->started.load(), 1);

    const auto last = OnlineTexts::forProcess(productCode);
    EXPECT_EQ(last.get(), first);
    EXPECT_FALSE(last->isFinished());

    // Called without a fetch function, it drops the process texts, which cancels the hanging fetch
    // so that the instance finishes.
    OnlineTexts::resetProcessTexts();
    EXPECT_TRUE(waitUntilFinished(*last, 1s)) << "forgetting the texts cancels their fetch";
    EXPECT_EQ(count->started.load(), 1) << "no second fetch once cancelled";
}
} // namespace
