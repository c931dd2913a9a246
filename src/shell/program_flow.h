// The frame: every step once, in a fixed order, ending with the frame put on page 0.
#pragma once

inline constexpr int frameWaitMs = 20;

// Frame step 1: the background starts every frame.
void drawBackground();
// The last drawing step: the finished frame onto page 0 in one operation.
void presentFrame();
// Steps 1 to 9 of a frame, without the wait and the key poll.
void runFrame();
