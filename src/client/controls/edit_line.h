// The two lines that the player types into: the console's, with its history and completion, and the chat line.
#pragma once

#include <string>

struct EditLineView {
    std::string_view text; // begins with the prompt
    size_t cursor;
    bool insert; // else typing overwrites
};

// Both take a key that has been through SHIFT.
void Key_EditLine(int key);
void Key_ChatLine(int key);

EditLineView Key_CurrentEditLine();
void Key_ClearEditLine();

struct ChatLine {
    std::string text;
    bool team = false;
};

inline ChatLine chat_line;
