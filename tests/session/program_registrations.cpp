// The library's registrations, made by the test program itself, so that the tests can steer the session as the
// library's own windows do.
#include "session/components.cpp"
