#include "ui/click_handling.h"
