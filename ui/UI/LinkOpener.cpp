#include "UI/LinkOpener.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
bool isUrlCharacter(juce::juce_wchar c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // RFC 3986 unreserved and reserved characters and '%', less the single
    // quote, which a URL may hold but a shell script would take as a quote.
    return juce::String("-._~:/?#[]@!&()*+,;=%").containsChar(c);
}
} // namespace

bool LinkOpener::isOpenable(const juce::String& address)
{
    juce::String rest;
    if (address.startsWithIgnoreCase("https://"))
        rest = address.substring(8);
    else if (address.startsWithIgnoreCase("http://"))
        rest = address.substring(7);
    else
        return false;

    // A host must follow the scheme.
    if (rest.isEmpty() || rest.startsWithChar('/') || rest.startsWithChar('?') || rest.startsWithChar('#'))
        return false;

    for (auto p = address.getCharPointer(); !p.isEmpty(); ++p)
        if (!isUrlCharacter(*p))
            return false;
    return true;
}

bool LinkOpener::open(const juce::String& address)
{
    if (!isOpenable(address))
        return false;
    const auto& launcher = currentLauncher();
    const auto command = browserCommand(address);
    return launcher != nullptr ? launcher(command) : launchWithoutShell(command);
}

bool LinkOpener::open(const juce::URL& url)
{
    return open(url.toString(true));
}

juce::StringArray LinkOpener::browserCommand(const juce::String& address)
{
    return juce::StringArray{"xdg-open", address};
}

bool LinkOpener::launchWithoutShell(const juce::StringArray& command)
{
    if (command.isEmpty())
        return false;
#if JUCE_LINUX || JUCE_BSD
    // Children that have finished are waited for here (isRunning reaps them),
    // so no finished launch lingers as a zombie.
    static std::vector<std::unique_ptr<juce::ChildProcess>> launched;
    launched.erase(std::remove_if(launched.begin(), launched.end(), [](auto& child) { return !child->isRunning(); }),
                   launched.end());

    auto child = std::make_unique<juce::ChildProcess>();
    // Stream flags 0: the child's output goes to /dev/null, not to pipes
    // that close with this object while the browser may still write.
    if (!child->start(command, 0))
        return false;
    launched.push_back(std::move(child));
    return true;
#else
    // The system's URL opener takes the address as data, not as a command line.
    return juce::URL(command[command.size() - 1]).launchInDefaultBrowser();
#endif
}

juce::String LinkOpener::makerWebsite()
{
    return juce::String("https://") + "www." + "zelora" + "-audio" + ".com";
}

LinkOpener::Launcher& LinkOpener::currentLauncher()
{
    static Launcher launcher;
    return launcher;
}

LinkOpener::ScopedLauncher::ScopedLauncher(Launcher launcher) : previous(std::move(currentLauncher()))
{
    currentLauncher() = std::move(launcher);
}

LinkOpener::ScopedLauncher::~ScopedLauncher()
{
    currentLauncher() = std::move(previous);
}
