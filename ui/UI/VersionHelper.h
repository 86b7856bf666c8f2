#pragma once

#include <string>

// Version numbers such as "1.3.0": three integers separated by one
// character each.
namespace VersionHelper
{
// Reads up to three integers into parts[0..2]: the first, then twice one
// skipped character and the next. Parts the text does not hold are 0.
void parse(int* parts, const std::string& text);
// True when version a is older than b, comparing the parts as numbers in
// order (so 1.10.0 is newer than 1.3.0). Equal versions give false.
bool lessThanVersion(const std::string& a, const std::string& b);
// True for one to three dot-separated integers of at most nine digits each
// ("2", "1.4", "1.3.1"), blanks and line ends around them ignored. Anything
// else (a web page, "404 page not found", "") is not a version.
bool isVersion(const std::string& text);
} // namespace VersionHelper
