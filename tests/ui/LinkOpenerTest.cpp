// The link opener: which addresses reach the browser, as what command, and
// that the real launcher starts the browser without a shell.

#include "UI/LinkOpener.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "support/ScopedTestHome.h"

namespace
{
// One address and whether open should accept it and start the launcher.
struct AddressCase
{
    const char* address;
    bool opened;
};

class LinkOpenerAddressTest : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(LinkOpenerAddressTest, OpensOnlyPlainWebAddressesAsOneArgument)
{
    std::vector<juce::StringArray> started;
    // While recording is alive, open hands its command to this lambda instead of starting a
    // process; returning true reports a successful launch.
    LinkOpener::ScopedLauncher recording([&](const juce::StringArray& command) {
        started.push_back(command);
        return true;
    });

    // The address is read as UTF-8, so a multi-byte sequence reaches the check as one non-ASCII
    // character.
    const juce::String address = juce::CharPointer_UTF8(GetParam().address);
    EXPECT_EQ(LinkOpener::open(address), GetParam().opened);
    if (GetParam().opened)
    {
        ASSERT_EQ(started.size(), 1u);
        // The command has exactly two elements, the opener and the address, so the address is
        // never split or joined into a shell line.
        EXPECT_EQ(started[0], (juce::StringArray{"xdg-open", address}));
    }
    else
        EXPECT_TRUE(started.empty());
}

// Accepted are http and https addresses in any letter case, with query, escapes and fragment.
// Refused are shell characters, quotes, backslash, whitespace, angle brackets and non-ASCII text.
// Also refused are other schemes, bare paths, an empty or missing host, a leading space and the
// empty string.
INSTANTIATE_TEST_SUITE_P(
    Addresses, LinkOpenerAddressTest,
    ::testing::Values(AddressCase{"https://example.org/pack", true},
                      AddressCase{"http://example.org/a?b=c&d=%20e#top", true},
                      AddressCase{"HTTPS://EXAMPLE.ORG/", true},
                      AddressCase{"https://www.zelora-audio.com/help?product=zlraarp", true},
                      AddressCase{"http://x/$(touch F)", false}, AddressCase{"http://x/`touch F`", false},
                      AddressCase{"http://x/\"; touch F", false}, AddressCase{"http://x/'; touch F", false},
                      AddressCase{"http://x/a\\b", false}, AddressCase{"http://x/a b", false},
                      AddressCase{"http://x/a\nb", false}, AddressCase{"http://x/a\tb", false},
                      AddressCase{"http://x/<b>", false}, AddressCase{"http://x/caf\xc3\xa9", false},
                      AddressCase{"/usr/bin/xterm", false}, AddressCase{"file:///etc/passwd", false},
                      AddressCase{"javascript:x", false}, AddressCase{"ftp://example.org/", false},
                      AddressCase{"http://", false}, AddressCase{"https:///etc/passwd", false},
                      AddressCase{" https://example.org/", false}, AddressCase{"", false}));

TEST(LinkOpenerTest, UrlObjectsOpenTheirAddress)
{
    std::vector<juce::StringArray> started;
    LinkOpener::ScopedLauncher recording([&](const juce::StringArray& command) {
        started.push_back(command);
        return true;
    });
    EXPECT_TRUE(LinkOpener::open(juce::URL("https://example.org/pack")));
    // A default URL has an empty address, which is refused without a launch, so only one command
    // is recorded.
    EXPECT_FALSE(LinkOpener::open(juce::URL()));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0][1], "https://example.org/pack");
    EXPECT_TRUE(LinkOpener::isOpenable(LinkOpener::makerWebsite()));
}

// The real launcher, with PATH leading to a fake xdg-open that writes down
// every argument it gets.
class RealLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bin = home.folder.getChildFile("bin");
        ASSERT_TRUE(bin.createDirectory());
        calls = home.folder.getChildFile("calls");
        marker = home.folder.getChildFile("F");
        auto script = bin.getChildFile("xdg-open");
        // The fake opener appends each argument in square brackets on its own line, then END.
        // Calls can thus be told apart, and an address split into several arguments would show as
        // several lines.
        ASSERT_TRUE(script.replaceWithText("#!/bin/sh\n"
                                           "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '"
                                               + calls.getFullPathName()
                                               + "'; done\n"
                                                 "printf 'END\\n' >> '"
                                               + calls.getFullPathName() + "'\n",
                                           false, false, "\n"));
        ASSERT_TRUE(script.setExecutePermission(true));
        const char* path = std::getenv("PATH");
        previousPath = path != nullptr ? path : "";
        // The fake's folder goes first in PATH, so looking up xdg-open by name finds it before any
        // installed one.
        setenv("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }
    void TearDown() override { setenv("PATH", previousPath.toRawUTF8(), 1); }

    // The recorded calls once `count` of them have ended (up to 20 s).
    juce::StringArray waitForCalls(int count)
    {
        // Up to 400 polls 50 ms apart, about 20 s. On timeout the file is returned as it stands,
        // so the comparison shows what did arrive.
        for (int i = 0; i < 400; ++i)
        {
            auto lines = juce::StringArray::fromLines(calls.loadFileAsString());
            lines.removeEmptyStrings();
            if (std::count(lines.begin(), lines.end(), juce::String("END")) >= count)
                return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return juce::StringArray::fromLines(calls.loadFileAsString());
    }

    TestSupport::ScopedTestHome home;
    juce::File bin, calls, marker;
    juce::String previousPath;
};

TEST_F(RealLauncherTest, StartsTheBrowserWithoutAShell)
{
    const auto F = marker.getFullPathName();
    // Each of these would create the marker file F if it ever reached a shell; open must refuse
    // them all.
    for (auto address : {"http://x/$(touch " + F + ")", "http://x/`touch " + F + "`", "http://x/\"; touch " + F, F,
                         "file://" + F, juce::String("javascript:x"), juce::String()})
        EXPECT_FALSE(LinkOpener::open(address)) << address;

    // Even an address that slipped past the check reaches xdg-open as data.
    const juce::String hostile = "http://x/$(touch " + F + ")`touch " + F + "`\"; touch " + F;
    // Calls the launcher directly with a command built from an address open would refuse, checking
    // that the launch itself passes the text as one argument.
    ASSERT_TRUE(LinkOpener::launchWithoutShell(LinkOpener::browserCommand(hostile)));
    ASSERT_TRUE(LinkOpener::open(juce::String("https://example.org/pack")));

    // Two processes: their lines may come in either order.
    auto lines = waitForCalls(2);
    // Sorting both lists makes the comparison independent of which process wrote first.
    lines.sort(false);
    auto expected = juce::StringArray{"[" + hostile + "]", "END", "[https://example.org/pack]", "END"};
    expected.sort(false);
    EXPECT_EQ(lines, expected);
    // The marker never appears, so none of the touch commands ran.
    EXPECT_FALSE(marker.exists());
}
} // namespace
