#include "field/View.h"
