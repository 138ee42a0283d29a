// Must not compile: the SDL desktop's files stand beside the shell and hand it nothing but
// messages and states; only its main.cpp, which is not in its library, sees the shell.
#include "app/main_window.hpp"
