/*
 * Keeps shape pointers in order and takes a fresh stamp when entries change. Destroying a list
 * leaves its shapes alive, so the paths that copy or take over shapes must free them themselves on
 * failure.
 */
#include "model/shape/ShapeList.h"

#include <algorithm>
#include <atomic>

#include "model/shape/PickIndex.h"
#include "model/shape/Shape.h"

std::uint64_t ShapeList::NextStamp() {
    // One counter serves all lists, so two lists cannot show the same stamp. Only uniqueness
    // matters, so relaxed ordering is enough.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

ShapeList::ShapeList() = default;
ShapeList::~ShapeList() = default;

PickIndex& ShapeList::Picks() const {
    if (!picks_) picks_ = std::make_unique<PickIndex>(*this);
    return *picks_;
}

void ShapeList::Append(Shape* s) {
    s->SetOwner(this);
    Touch();
    items_.push_back(s);
}

Shape* ShapeList::Append(std::unique_ptr<Shape> s) {
    Shape* added = s.get();
    Append(added);
    // Released only once the list holds the pointer; earlier, a failed push_back would leak the
    // shape.
    s.release();
    return added;
}

void ShapeList::PushBack(Shape* s) {
    Touch();
    items_.push_back(s);
}

Shape* ShapeList::PushBack(std::unique_ptr<Shape> s) {
    Shape* added = s.get();
    PushBack(added);
    s.release();
    return added;
}

void ShapeList::AppendAll(const ShapeList& other) {
    Touch();
    if (&other == this) {
        // A list may not insert a range of its own, so the entries are copied first: A, B becomes
        // A, B, A, B.
        Items copy = items_;
        items_.insert(items_.end(), copy.begin(), copy.end());
        return;
    }
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

Shape* ShapeList::CloneForCopy(const Shape* s) {
    Shape* c = s->Clone();
    return c == s ? nullptr : c;
}

std::unique_ptr<ShapeList> ShapeList::Clone() const {
    auto list = std::make_unique<ShapeList>();
    // A copy that cannot be finished (no memory) frees the copies made so far.
    try {
        for (const Shape* s : items_)
            if (Shape* c = CloneForCopy(s)) list->Append(std::unique_ptr<Shape>(c));
    } catch (...) {
        // The list's destructor would free only the nodes and leak the clones.
        list->DeleteAndClear();
        throw;
    }
    return list;
}

void ShapeList::CopyFrom(const ShapeList& other) {
    // Without this check the source shapes would be deleted before they were cloned.
    if (&other == this) return;
    DeleteAndClear();
    for (const Shape* s : other.items_) {
        if (Shape* c = CloneForCopy(s)) items_.push_back(c);
    }
}

void ShapeList::DeleteShapes() {
    Touch();
    for (Shape*& s : items_) {
        delete s;
        // The entry stays as null, so a second call deletes nothing twice.
        s = nullptr;
    }
}

void ShapeList::DeleteAndClear() {
    DeleteShapes();
    items_.clear();
}

bool ShapeList::Remove(const Shape* s) {
    auto it = std::find(items_.begin(), items_.end(), s);
    if (it == items_.end()) return false;
    // A miss returns earlier and keeps the stamp.
    Touch();
    items_.erase(it);
    return true;
}

bool ShapeList::Contains(const Shape* s) const {
    return std::find(items_.begin(), items_.end(), s) != items_.end();
}
