#pragma once
// Language selection and the logo splash; the texts of the chosen language.
#include <string>

extern std::string lang_text[100];   // the language file's lines, by number
extern std::string help_text[100];   // the help file's hint lines
