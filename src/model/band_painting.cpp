#include "model/band_painting.h"
