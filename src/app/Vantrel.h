// Start-up: the windows, or the command line's batch conversion.
#pragma once

// Runs the program; returns the process's exit code.
int VantrelMain(int argc, char** argv);

// Creates the three windows in their order (Form1, Form2, AboutBox).
void CreateWindows();
