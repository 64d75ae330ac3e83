#pragma once
// The sixteen layout metrics of the age query dialog (phone values), scaled
// by 1.5 once per process when the first dialog is built on a tablet.

#include <cstdint>

namespace svc {

enum AgeQueryMetric
{
    kGenderTitleInset = 0,
    kGenderContentInset,
    kAgeQueryFontSize,
    kGenderHeight,
    kGenderSpacing,
    kDateTitleInsetRight,
    kDoneFontSize,
    kCloseSide,
    kTitleTop,
    kTitleHeight,
    kDateButtonGap,
    kDateToGenderGap,
    kGenderToDoneGap,
    kDoneToTermsGap,
    kTermsToPrivacyGap,
    kCloseMargin,
    kAgeQueryMetricCount,
};

uint16_t ageQueryMetric(AgeQueryMetric metric);
// Runs once per process (until the reset); scales on a tablet.
void scaleAgeQueryMetricsOnce();
// Back to the phone values and a fresh once-flag (tests of a fresh process).
void resetAgeQueryMetrics();

}
