// ShapeList: an ordered list of shape pointers. It never deletes its shapes on its own; the
// manager or snapshot that owns the shapes frees them with DeleteAndClear or CopyFrom.
// Every change of its entries goes through its own operations (the iterators do not write),
// so its change stamp tells whether anything was added, removed or moved since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

class PickIndex;
class Shape;

class ShapeList {
public:
    using Items = std::list<Shape*>;
    // The shapes can be changed through an iterator, the entries cannot.
    using iterator = Items::const_iterator;
    using const_iterator = Items::const_iterator;

    ShapeList();
    virtual ~ShapeList();  // frees the list nodes only
    ShapeList(const ShapeList&) = delete;
    ShapeList& operator=(const ShapeList&) = delete;

    // Sets the shape's owner to this list, then appends it.
    void Append(Shape* s);
    // The same for a shape the caller hands over to whoever owns this list's shapes: when
    // the list cannot grow (no memory), the shape is deleted with the pointer.
    Shape* Append(std::unique_ptr<Shape> s);
    // Appends without touching the owner.
    void PushBack(Shape* s);
    // The same for a shape handed over, deleted when the list cannot grow.
    Shape* PushBack(std::unique_ptr<Shape> s);
    // Appends every pointer of `other` in its order; no copies, owners unchanged.
    void AppendAll(const ShapeList& other);

    // A new list of the clones of every shape that can be copied; each clone's owner is the
    // new list. The caller owns the list and its shapes.
    std::unique_ptr<ShapeList> Clone() const;
    // Deletes this list's shapes and takes clones of `other`'s (owner not set); nothing
    // happens when `other` is this list.
    void CopyFrom(const ShapeList& other);

    // Deletes every shape and leaves the entries in place (before the list is refilled).
    void DeleteShapes();
    // Deletes every shape and empties the list.
    void DeleteAndClear();

    // Takes `s` out of the list (the first entry holding it) without deleting it; false
    // when the list does not hold it.
    bool Remove(const Shape* s);
    bool Contains(const Shape* s) const;
    iterator Erase(iterator it) {
        Touch();
        return items_.erase(it);
    }
    void Clear() {
        Touch();
        items_.clear();
    }

    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    Shape* Front() const { return items_.empty() ? nullptr : items_.front(); }
    Shape* Back() const { return items_.empty() ? nullptr : items_.back(); }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    // A value taken afresh by every change of the entries or their order, never given to
    // another list or to this one before: an unchanged stamp means the same entries in the
    // same order. (Changes of the shapes themselves, such as their layers, do not count.)
    std::uint64_t ChangeStamp() const { return stamp_; }

    // The index the picks of this list search, made when first asked.
    PickIndex& Picks() const;

private:
    static std::uint64_t NextStamp();
    void Touch() { stamp_ = NextStamp(); }

    // The clone of `s` that a copy may keep: null when the class cannot be copied or when
    // the class hands back the source itself (a copy must never share its source).
    static Shape* CloneForCopy(const Shape* s);

    Items items_;
    std::uint64_t stamp_ = NextStamp();
    mutable std::unique_ptr<PickIndex> picks_;
};
