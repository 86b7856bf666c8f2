#pragma once

#include <functional>

#include <juce_core/juce_core.h>

// The one way the editor opens a web page in the user's default browser:
// the about link, a pack's page and the header's links all come here.
//
// Only http:// and https:// addresses made of URL characters are opened.
// An address may come from outside (the help address is fetched over the
// network), and JUCE's own URL::launchInDefaultBrowser hands it to /bin/sh
// on Linux, where "$(...)", a backtick or a quote would run commands and a
// path to a program would start it. Here the browser is started without a
// shell, with the address as its one argument.
//
// The launcher that starts the browser can be replaced (ScopedLauncher), so
// that tests see what would be started without starting anything.
// Message thread only.
class LinkOpener
{
public:
    // Starts the command (program first, then its arguments); true when it
    // was started.
    using Launcher = std::function<bool(const juce::StringArray& command)>;

    // True for an http:// or https:// address with a host, made only of the
    // ASCII characters a URL may hold: no blank, quote, backslash, '$',
    // backtick, angle bracket or control character.
    static bool isOpenable(const juce::String& address);

    // Opens the address when it is openable; false when it was refused or
    // could not be started.
    static bool open(const juce::String& address);
    static bool open(const juce::URL& url);

    // The command that opens an address: {"xdg-open", address}.
    static juce::StringArray browserCommand(const juce::String& address);

    // The launcher used when none is set: on Linux it starts the command as
    // a child process (execvp, no shell, no pipes: the browser may outlive
    // the editor and keep writing to its output); elsewhere it hands the
    // address to the system's URL opener. Finished children are reaped at
    // the next launch.
    static bool launchWithoutShell(const juce::StringArray& command);

    // The maker's website, for the about overlay and the header.
    static juce::String makerWebsite();

    // Replaces the launcher for the lifetime of the object.
    class ScopedLauncher
    {
    public:
        explicit ScopedLauncher(Launcher launcher);
        ~ScopedLauncher();
        ScopedLauncher(const ScopedLauncher&) = delete;
        ScopedLauncher& operator=(const ScopedLauncher&) = delete;

    private:
        Launcher previous;
    };

private:
    static Launcher& currentLauncher();
};
