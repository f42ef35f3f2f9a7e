#include "codec.h"
// Placeholder: being written.
