// The options page "Record", of which the library has one.
#pragma once

#include "contracts/config_page.h"

config_page& record_options_page();
