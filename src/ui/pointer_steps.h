// The pointer steps that bring the running tool, from whatever state it is in, to a type
// and its bands through its own controls: the type button, then each band's swatch and
// menu item, as a user's clicks would.
#pragma once

#include <vector>

#include "display/input_state.h"
#include "model/value_finder.h"

// Every click comes as two frames, the pointer moved onto the control and then pressed
// there, so a press never lands on a place the program has not polled yet; on a menu item
// the first frame is also the hover that makes it the band's selection. Band items of 0
// are left as they are, and so is band 4 in CR, which takes no part there. Items outside a
// band's menu give no steps at all.
[[nodiscard]] std::vector<PointerStep> stepsToShow(const BandItems& target);
