#include "classify.h"
// Placeholder: being written.
