// VerticalSolutionRecord: one pair tried by the vertical-case search (left and right
// solution indices and the sum of their absolute ray gaps). Held by the project settings.
#pragma once

struct VerticalSolutionRecord {
    int left = 0;
    int right = 0;
    double gapSum = 0.0;
};
