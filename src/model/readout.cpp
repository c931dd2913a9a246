#include "model/readout.h"
