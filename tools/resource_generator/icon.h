// The application icon, for desktops and package managers, and the web edition's icons.
#pragma once

#include <string>

// Writes tirvane-48.png, tirvane-128.png, tirvane-256.png and tirvane.svg into
// `folder`; false when one of them cannot be written.
bool writeIcons(const std::string& folder);

// Writes the web edition's icons into `folder`: tirvane-192.png and tirvane-512.png,
// tirvane-maskable-512.png and favicon.ico (16, 32 and 48 pixels); false when one of
// them cannot be written.
bool writeWebIcons(const std::string& folder);
