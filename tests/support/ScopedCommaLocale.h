#pragma once

#include <clocale>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <string>

namespace TestSupport
{
// The process's C and C++ locales set to German, whose numbers have a
// decimal comma, as a host on a German desktop sets them (setlocale(LC_ALL,
// "") and std::locale::global), for the life of the object; the previous
// locales come back after it, since the tests of a program share them.
// scripts/setup.sh generates the locale; a test asserts active(), so that a
// machine without it fails rather than passes in the "C" locale.
class ScopedCommaLocale
{
public:
    ScopedCommaLocale() : previousC(std::setlocale(LC_ALL, nullptr)), previousCpp(std::locale())
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
        {
            try
            {
                // A named locale also becomes the C library's.
                std::locale::global(std::locale(name));
                set = true;
                break;
            }
            catch (const std::runtime_error&)
            {
            }
        }
    }

    ~ScopedCommaLocale()
    {
        std::locale::global(previousCpp);
        std::setlocale(LC_ALL, previousC.c_str());
    }

    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    // True when the C library now writes numbers with a decimal comma.
    bool active() const { return set && std::strcmp(std::localeconv()->decimal_point, ",") == 0; }

private:
    std::string previousC;
    std::locale previousCpp;
    bool set = false;
};
} // namespace TestSupport
