// Presentations named by their size in the tests' failure messages, the same way in
// every test file that compares them.
#pragma once

#include <ostream>

#include "display/presentation.h"

// Names a presentation by its size in failure messages.
inline void PrintTo(const Presentation& presentation, std::ostream* out) {
    *out << presentation.width << " x " << presentation.height;
}
