// The application icon, for desktops and package managers.
#pragma once

#include <string>

// Writes tirvane-48.png, tirvane-128.png, tirvane-256.png and tirvane.svg into
// `folder`; false when one of them cannot be written.
bool writeIcons(const std::string& folder);
