// Marks what vumo_common offers to the other libraries.
#pragma once

#ifdef VUMO_COMMON_EXPORTS
#define VUMO_API __declspec(dllexport)
#else
#define VUMO_API __declspec(dllimport)
#endif
