#include "tests/kit/crash_report.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    kit::report_crashes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
