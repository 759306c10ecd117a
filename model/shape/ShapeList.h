// ShapeList: an ordered list of shape pointers. It never deletes its shapes on its own; the
// manager or snapshot that owns the shapes frees them with DeleteAndClear or CopyFrom.
#pragma once

#include <cstddef>
#include <list>
#include <memory>

class Shape;

class ShapeList {
public:
    using Items = std::list<Shape*>;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;

    ShapeList() = default;
    virtual ~ShapeList() = default;  // frees the list nodes only
    ShapeList(const ShapeList&) = delete;
    ShapeList& operator=(const ShapeList&) = delete;

    // Sets the shape's owner to this list, then appends it.
    void Append(Shape* s);
    // Appends without touching the owner.
    void PushBack(Shape* s);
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
    iterator Erase(iterator it) { return items_.erase(it); }
    void Clear() { items_.clear(); }

    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    Shape* Front() const { return items_.empty() ? nullptr : items_.front(); }
    Shape* Back() const { return items_.empty() ? nullptr : items_.back(); }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    // The clone of `s` that a copy may keep: null when the class cannot be copied or when
    // the class hands back the source itself (a copy must never share its source).
    static Shape* CloneForCopy(const Shape* s);

    Items items_;
};
