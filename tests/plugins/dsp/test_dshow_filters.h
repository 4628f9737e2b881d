// The COM classes of test_dshow_filters.dll. Each filter takes 16-bit PCM.
#pragma once

#include "contracts/guid.h"

// Halves the samples, or quarters them once its property page has been opened.
inline constexpr GUID gain_filter_id = make_guid("{5E0A7C10-0000-4000-8000-000000000001}");
inline constexpr GUID gain_page_id = make_guid("{5E0A7C10-0000-4000-8000-000000000002}");
// Adds 1024 to each sample.
inline constexpr GUID offset_filter_id = make_guid("{5E0A7C10-0000-4000-8000-000000000003}");
// Holds each block back until the next one comes.
inline constexpr GUID lagging_filter_id = make_guid("{5E0A7C10-0000-4000-8000-000000000004}");
// Declares twice the rate.
inline constexpr GUID doubling_filter_id = make_guid("{5E0A7C10-0000-4000-8000-000000000005}");
inline constexpr GUID failing_filter_id = make_guid("{5E0A7C10-0000-4000-8000-000000000006}");
// Never returns from its first sample.
inline constexpr GUID hanging_filter_id = make_guid("{5E0A7C10-0000-4000-8000-000000000007}");
// Offers 8-bit samples only.
inline constexpr GUID narrowing_filter_id = make_guid("{5E0A7C10-0000-4000-8000-000000000008}");
