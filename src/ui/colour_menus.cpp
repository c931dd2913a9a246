#include "ui/colour_menus.h"
