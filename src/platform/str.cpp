// String helpers. Game strings hold one Latin-1 character per byte; UTF-8 only appears at the
// edges (the console, SDL's text input), so the two converters live here too.
#include "platform/str.h"

#include <climits>

int str_to_int(const std::string& text) {
    size_t i = 0;
    // Spelled out rather than calling isspace, whose answer depends on the locale and which is
    // undefined for negative char values.
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (i < text.size() && is_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate as a negative number so that INT_MIN itself fits; clamp instead of overflowing.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648 on each round keeps the next multiplication well inside
        // long long, however many digits follow.
        if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;
    }
    // The limit of 2147483648 negates to exactly INT_MIN; without the minus sign it becomes
    // INT_MAX.
    if (negative) return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::string str_from_int(long long n) { return std::to_string(n); }

std::string str_upper_ascii(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

int str_find(const std::string& text, const std::string& needle, int start) {
    // std::string::find would report an empty needle as a match at the starting position; here it
    // counts as absent.
    if (needle.empty()) return 0;
    size_t from = start < 1 ? 0 : static_cast<size_t>(start - 1);
    if (from > text.size()) return 0;
    size_t at = text.find(needle, from);
    return at == std::string::npos ? 0 : static_cast<int>(at + 1);
}

std::string str_latin1_to_utf8(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size());
    // Unsigned, so that bytes from 0x80 up do not compare as negative where char is signed.
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // The top two bits go in the lead byte, the low six in the next: 0xE9 becomes 0xC3
            // 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string str_utf8_to_latin1(const std::string& utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) { out += '?'; ++i; continue; }   // a stray continuation byte or worse
        // Keeps the lead byte's payload bits: five, four or three for one, two or three
        // continuation bytes.
        unsigned code = extra == 0 ? c : c & (0x3F >> extra);
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= utf8.size()) break;
            unsigned char d = static_cast<unsigned char>(utf8[i + j]);
            if ((d & 0xC0) != 0x80) break;
            code = (code << 6) | (d & 0x3F);
        }
        // The byte that broke the sequence is not consumed but read afresh: 0xC3 followed by 'A'
        // gives "?A".
        if (j <= static_cast<size_t>(extra)) { out += '?'; i += j; continue; }   // cut short
        out += code <= 0xFF ? static_cast<char>(code) : '?';
        i += j;
    }
    return out;
}
