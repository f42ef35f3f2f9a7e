#include "paginator.h"
// Placeholder: being written.
