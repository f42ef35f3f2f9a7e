#include "clean.h"
// Placeholder: being written.
