#pragma once
// The store's in-app review prompt; this build shows none.
class NativeReviewRequest {
public:
    static void RequestReview() {}
};
