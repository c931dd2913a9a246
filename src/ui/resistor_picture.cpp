#include "ui/resistor_picture.h"
