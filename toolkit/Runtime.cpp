#include "toolkit/Runtime.h"
