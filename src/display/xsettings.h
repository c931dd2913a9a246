// The XSETTINGS blob a settings manager keeps on its window, read for the one setting
// the window's size depends on. Pure, so it is tested without an X server.
#pragma once

#include <optional>
#include <span>

// The integer setting Gdk/WindowScalingFactor of an XSETTINGS blob, when it is at least 1,
// at most MaxScale; nothing for a blob that is malformed or truncated anywhere.
std::optional<int> readWindowScalingFactor(std::span<const unsigned char> blob);
