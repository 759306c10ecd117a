// NodeLinkedShape: what a plan drawing shape tied to node points tells the plan: which
// nodes it refers to, how it follows them, and whether it outlives a deleted node.
// Implemented by the drawing shapes alongside Shape; the plan only asks.
#pragma once

class Shape;

class NodeLinkedShape {
public:
    virtual ~NodeLinkedShape() = default;

    // True when the shape is tied to the node (a bound end or any further node).
    virtual bool RefersTo(const Shape* node) const = 0;
    // Brings the shape's geometry and value up to date with its nodes.
    virtual void UpdateFromNodes() = 0;
    // True for shapes that stay where they are when a node they refer to is deleted
    // (labels); the plan then calls UnbindNode. Others are removed with the node.
    virtual bool OutlivesNode() const { return false; }
    virtual void UnbindNode(const Shape* /*node*/) {}
    // Replaces every reference to `from` by `to` (used when a plan is copied).
    virtual void ReplaceNode(const Shape* from, Shape* to) = 0;
};
