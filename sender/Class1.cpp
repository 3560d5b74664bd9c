#include "Talbrook.h"
