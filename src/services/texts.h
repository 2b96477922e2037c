#pragma once
// The texts of the chosen language: a language is a file "game/" + name + ".lang" of one text per
// line; its hints come from "game/" + code + ".help.txt", code being the file name less its last
// five characters. The language menu (screens/language.h) chooses the file.
#include <string>
#include <vector>

extern std::string lang_text[100];   // the language file's lines, by number; "" until loaded
extern std::string help_text[100];   // the help file's hint lines
extern std::string language_code;    // the chosen file's name less ".lang"; "" until one was read

// Empties both tables (start-up, before any language is read).
void clear_text_tables();
// Reads the lines of a text file into table[0], table[1], ... (at most 100; further lines are
// ignored, entries past a short file keep their text). False when the file cannot be opened.
bool read_text_table(const std::string& path, std::string (&table)[100]);
// The names in "game/" that contain ".lang", in listing order; empty without the folder.
std::vector<std::string> list_language_files();
// Loads "game/" + file into lang_text, sets language_code and loads the matching help file.
// A file that cannot be opened loads nothing and leaves language_code alone. Returns 0.
int load_language(const std::string& file);
