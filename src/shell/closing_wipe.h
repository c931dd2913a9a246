// The exit animation: a black sector turning clockwise from six o'clock around the
// window centre, like a clock hand, until the whole window is black.
#pragma once

inline constexpr int wipeCentreX = 319;
inline constexpr int wipeCentreY = 239;
inline constexpr int wipeSeedX = 318;  // one column left of the fixed edge
inline constexpr int wipeSeedY = 329;
inline constexpr double degreesPerRadian = 57.29577951;  // eight decimals, not full 180/pi
inline constexpr int wipeReachX = 480;
inline constexpr int wipeReachY = 320;
inline constexpr int wipeStartAngle = 360;
inline constexpr int wipeAngleStep = 5;
inline constexpr int wipeStepMs = 20;

extern int wipeAngle;
extern int wipeEndX;
extern int wipeEndY;

// The far end of the moving edge for an angle, into wipeEndX and wipeEndY.
void computeWipeEnd(int angle);
// One step at wipeAngle, without its wait: page 1 overlay laid over the last frame.
void drawWipeStep();
void closingWipe();
