/*
 * Reads, compares and checks dotted version strings: parse fills three ints, lessThanVersion
 * parses both texts and compares them part by part, and isVersion checks the text's form on its
 * own without parsing it.
 */
#include "UI/VersionHelper.h"

#include <locale>
#include <sstream>

void VersionHelper::parse(int* parts, const std::string& text)
{
    // Zeroing first keeps every part defined when a read fails early.
    parts[0] = parts[1] = parts[2] = 0;
    std::istringstream in(text);
    // A host's global locale may group digits with a point ("1.3" as 13).
    in.imbue(std::locale::classic());
    // A failed read leaves the stream failed, so later parts stay 0.
    if (!(in >> parts[0]))
        parts[0] = 0;
    for (int i = 1; i < 3; ++i)
    {
        // The separator is skipped unchecked, so "1-2-3" also reads as 1, 2, 3.
        in.ignore(1);
        if (!(in >> parts[i]))
            parts[i] = 0;
    }
}

bool VersionHelper::lessThanVersion(const std::string& a, const std::string& b)
{
    int pa[3], pb[3];
    parse(pa, a);
    parse(pb, b);
    // For "1.10.0" against "1.3.0", the first parts are equal, then 10 > 3 gives false.
    for (int i = 0; i < 3; ++i)
        if (pa[i] != pb[i])
            return pa[i] < pb[i];
    return false;
}

bool VersionHelper::isVersion(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    int parts = 0, digits = 0;
    for (size_t i = begin; i < end; ++i)
    {
        const char c = text[i];
        if (c >= '0' && c <= '9')
        {
            // Nine digits reach at most 999999999, within a 32-bit int.
            if (++digits > 9)
                return false; // would not fit an int
        }
        else if (c == '.' && digits > 0 && parts < 2)
        {
            ++parts;
            digits = 0;
        }
        else
        {
            return false;
        }
    }
    // A trailing dot or empty text ends with no digits and fails.
    return digits > 0;
}
