#pragma once
// Quilma's start-up: the program's menus and dialog templates, then the
// application's initialisation and message loop. The program's main calls it
// with its own application object; a probe may pass one that does more once
// started.

class CQuilmaApp;

int QuilmaMain(int argc, char** argv, CQuilmaApp& app);
