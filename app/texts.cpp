#include "texts.h"
// Placeholder: being written.
