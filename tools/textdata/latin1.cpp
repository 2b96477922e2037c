// latin1: turns a UTF-8 text source into the one-byte-per-character Latin-1 file the game reads.
//   latin1 <source.txt> <output.txt>
// Line ends become LF. A character outside Latin-1, a broken UTF-8 sequence or a control character
// stops the build with the line where it stands, so no text reaches the game the font cannot show.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Appends the Latin-1 form of `in` to `out`; returns "" or what went wrong.
std::string convert(const std::string& in, std::string& out) {
    int line = 1;
    for (size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '\n') {
            out += '\n';
            ++line;
            ++i;
            continue;
        }
        unsigned code = 0;
        size_t length = 1;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < in.size() &&
                   (static_cast<unsigned char>(in[i + 1]) & 0xC0) == 0x80) {
            code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(in[i + 1]) & 0x3Fu);
            length = 2;
            if (code < 0x80) return "line " + std::to_string(line) + ": overlong UTF-8 sequence";
        } else {
            return "line " + std::to_string(line) + ": a character outside Latin-1 (or broken UTF-8)";
        }
        if (code == '\t') code = ' ';
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            return "line " + std::to_string(line) + ": a control character";
        out += static_cast<char>(code);
        i += length;
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: latin1 <source.txt> <output.txt>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "latin1: cannot read " << argv[1] << '\n';
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string result;
    const std::string error = convert(text, result);
    if (!error.empty()) {
        std::cerr << "latin1: " << argv[1] << ", " << error << '\n';
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << result;
    out.close();
    if (!out) {
        std::cerr << "latin1: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
