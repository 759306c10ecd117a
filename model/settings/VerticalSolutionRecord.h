// VerticalSolutionRecord: one pair tried by the vertical-case search (left and right
// solution indices, the sum of their absolute ray gaps and the two photographs searched).
// Held by the project settings.
#pragma once

class Manag;

struct VerticalSolutionRecord {
    int left = 0;
    int right = 0;
    double gapSum = 0.0;
    // The photographs the indices belong to (not owned): a refit may re-sort the set and
    // show other photographs, so the indices are never applied to whatever is on show.
    // Checked against the photo set before use.
    Manag* leftPhoto = nullptr;
    Manag* rightPhoto = nullptr;
};
