// NodeRenumbering: what deleting one node does to the numbers that name nodes. Nodes are
// numbered in series (the stereo nodes of one photograph pair, the mono nodes of one
// photograph); the deleted number names no node any more and every later number of its
// series moves one down. A plain value, made for one deletion by the plan that deletes.
#pragma once

#include "model/shape/DimPoint.h"

class NodeRenumbering {
public:
    // Stereo node `number` of the photograph pair page1, page2 (either order).
    static NodeRenumbering Stereo(int number, int page1, int page2);
    // Mono node `number` of photograph `photo`.
    static NodeRenumbering Mono(int number, int photo);

    // A stored point that named the deleted node is untied where it stands; one that named
    // a later node of the series names it by its new number; any other stays as it is.
    void Apply(DimPoint& p) const;
    // The new number of node `number` of the series, kNotSet for the deleted node itself.
    int NewNumber(int number) const;
    // True when the point names a node of the deleted node's series.
    bool InSeries(const DimPoint& p) const;

private:
    NodeRenumbering(int number, int page1, int page2, int photo)
        : number_(number), page1_(page1), page2_(page2), photo_(photo) {}

    int number_;
    int page1_, page2_;  // the stereo series; kNotSet for a mono node
    int photo_;          // the mono series; kNotSet for a stereo node
};
