#include "model/resistance_value.h"
