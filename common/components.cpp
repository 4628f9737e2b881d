// The components of vumo_common itself.
#include "contracts/module.h"
