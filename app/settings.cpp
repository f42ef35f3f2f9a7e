#include "settings.h"
// Placeholder: being written.
