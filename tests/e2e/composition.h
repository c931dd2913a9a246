// The frames the program should show, composed in this process by the program's own
// frame steps from the same pictures, for comparison with screenshots of the window.
#pragma once

#include <vector>

#include "display/image.h"
#include "display/presentation.h"

// Loads the pictures once and returns to the start state: CR, start bands, no menu,
// no input.
void resetToStartState();
// Runs one frame of the program's steps and returns what it puts on the window. A
// pointer given here is seen by this frame's polls as over the active window, resting
// where an earlier frame saw it, with the buttons as given.
Image composeFrame(int pointerX = -1, int pointerY = -1, int buttons = 0);
// What a window of the presentation's size shows for a frame, by the program's own rule.
Image presentedFrame(const Image& frame, Presentation presentation);
// The picture each step of the closing wipe leaves in the window, starting from `last`.
std::vector<Image> composeWipe(const Image& last);

class ProgramRun;
// From the start state, opens a menu with one click and closes it with another, each
// seen on screen. A key that reached the program before the first click ends its frame
// loop by the frame that shows that click, so the second one never shows.
bool takesClicks(const ProgramRun& run);
