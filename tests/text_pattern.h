#pragma once
// A small text pattern for checking log lines: '#' is a digit, '@' a letter, '*' any run of
// characters (also none); everything else stands for itself. The whole text must match.
#include <cctype>
#include <string>

inline bool matches_pattern(const std::string& text, const std::string& pattern, size_t t = 0, size_t p = 0)
{
    for (; p < pattern.size(); ++p, ++t) {
        const char c = pattern[p];
        if (c == '*') {
            for (size_t rest = t; rest <= text.size(); ++rest)
                if (matches_pattern(text, pattern, rest, p + 1)) return true;
            return false;
        }
        if (t >= text.size()) return false;
        const unsigned char ch = static_cast<unsigned char>(text[t]);
        if (c == '#' ? !std::isdigit(ch) : c == '@' ? !std::isalpha(ch) : ch != static_cast<unsigned char>(c))
            return false;
    }
    return t == text.size();
}
