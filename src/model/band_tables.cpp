#include "model/band_tables.h"
