#include "CustomAreaSelection.h"
