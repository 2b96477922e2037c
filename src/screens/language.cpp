#include "screens/language.h"

std::string lang_text[100];

std::string help_text[100];
