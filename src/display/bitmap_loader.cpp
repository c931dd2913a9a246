#include "display/bitmap_loader.h"
