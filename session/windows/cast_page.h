// The options page "Cast", of which the library has one.
#pragma once

#include "contracts/config_page.h"

config_page& cast_options_page();
