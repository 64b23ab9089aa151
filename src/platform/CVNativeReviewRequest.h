#pragma once
// The platform's own in-app review prompt; this platform has none.
class CVNativeReviewRequest {
public:
    CVNativeReviewRequest() = delete;
    // False: no prompt was shown (the menu then leaves its review flags alone).
    static bool RequestReview() { return false; }
};
