#pragma once

#include <clocale>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <string>

namespace TestSupport
{
// The process's C locale set to German, whose numbers have a decimal comma,
// as a host on a German desktop sets it (setlocale(LC_ALL, "")), and on
// request the C++ global locale too (std::locale::global), for the life of
// the object; the previous locales come back after it, since the tests of a
// program share them. scripts/setup.sh generates the locale; a test asserts
// active(), so that a machine without it fails rather than passes in "C".
class ScopedCommaLocale
{
public:
    enum Scope
    {
        cLocale,
        cAndCppLocales
    };

    explicit ScopedCommaLocale(Scope scope = cLocale)
        : previousC(std::setlocale(LC_ALL, nullptr)), previousCpp(std::locale())
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
        {
            if (scope == cLocale)
            {
                set = std::setlocale(LC_ALL, name) != nullptr;
            }
            else
            {
                try
                {
                    // A named locale also becomes the C library's.
                    std::locale::global(std::locale(name));
                    set = true;
                }
                catch (const std::runtime_error&)
                {
                }
            }
            if (set)
                break;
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
