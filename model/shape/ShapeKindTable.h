// ShapeKindTable: the shape classes the program holds, each given by one entry that its
// own folder registers: the tool codes that make it, how it is made and copied, and the
// readers of its stored "Object" elements on photographs and plans. Built once, on first
// use, from the registered entries; CreateShape, CloneShape and the project readers look
// classes up here.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/frame/ToolCode.h"
#include "model/shape/ShapeKind.h"
#include "model/xml/XmlDoc.h"

class Manag;
class ManagList;
class Shape;
class ShapeList;
class StgFile;

// What a stored object is read into: the photograph or plan manager that will hold it, the
// photo set that translates stored photograph numbers, and the stored numbers of the
// photographs that were not read, ascending (their partners' marks are passed over).
struct ShapeReadContext {
    Manag& owner;
    const ManagList& photos;
    const std::vector<int>& skippedPhotos;
    // The file being read, for objects whose pictures are stored in streams of their own;
    // null when the text is read without its file.
    const StgFile* file = nullptr;
    // When set, counts the stereo marks left out because the photograph they pair with is
    // not there.
    std::size_t* droppedMarks = nullptr;
    // When set, is set when the object's picture could not be decoded for lack of memory.
    bool* pictureWithoutMemory = nullptr;
    // The point list of the photograph of `photos` that a stored photograph number names, as
    // the photographs are numbered now; null when there is none. Set for the photographs'
    // readers: a stereo mark pairs with it.
    std::function<ShapeList*(int stored)> partnerPoints = nullptr;
};

// Reads one stored "Object" element into a new shape; null when the element does not make
// one. An Err ends the reading of the whole stream.
using ShapeXmlReader =
    std::function<std::unique_ptr<Shape>(const XmlDoc& doc, const XmlDoc::LineRange& object, const ShapeReadContext& at)>;

// The passes over a photograph's stored document: its nodes, texts and pictures first, then
// the lines bound to those nodes.
enum class PhotoReadPass { None, Nodes, Lines };

struct ShapeKindEntry {
    ShapeKind kind = ShapeKinds::Shape;
    ShapeKind parent = ShapeKinds::Shape;  // the kind's place in the kind tree (KindIsA)
    // The tool-mode codes that make the class, its numbers in the frame's numbering; may be
    // empty.
    std::vector<ToolCode> codes;
    std::function<std::unique_ptr<Shape>()> create;
    // A copy through the class's copy constructor; empty for a class that is not copied.
    // Null when `from` only reports the kind without being of the class.
    std::function<std::unique_ptr<Shape>(const Shape& from)> clone;
    std::string xmlType;  // the "type" attribute of its stored objects
    PhotoReadPass photoPass = PhotoReadPass::None;
    ShapeXmlReader photoReader;  // objects of a photograph's list; may be empty
    ShapeXmlReader planReader;   // objects of a plan's drawing; may be empty
    // The measuring object a stored plan object belongs to, read before the object itself
    // (a plan then reads only its own); empty: decided by the read shape's orientNumber.
    std::function<int(const XmlDoc& doc, const XmlDoc::LineRange& object)> storedPlan;
};

// The usual create and clone of an entry: the default constructor of T, and T's copy
// constructor for a shape that is a T (null for one that only reports the kind).
template <class T>
std::unique_ptr<Shape> CreateAs() {
    return std::make_unique<T>();
}
template <class T>
std::unique_ptr<Shape> CopyAs(const Shape& from) {
    const auto* same = dynamic_cast<const T*>(&from);
    return same ? std::make_unique<T>(*same) : nullptr;
}

// A table that two entries would share a code, a class or a reader type in.
class ShapeKindTableError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ShapeKindTable {
public:
    // Throws ShapeKindTableError when two entries claim one code, one class, or one
    // photograph or plan reader type, or when an entry claims a mode of the frame's own.
    explicit ShapeKindTable(std::vector<ShapeKindEntry> entries);

    // The program's table, built from every registered entry on first use.
    static ShapeKindTable& Program();

    const ShapeKindEntry* ByCode(ToolCode code) const;
    const ShapeKindEntry* ByKind(ShapeKind kind) const;
    const ShapeKindEntry* PhotoReaderOf(const std::string& type) const;
    const ShapeKindEntry* PlanReaderOf(const std::string& type) const;
    const std::vector<ShapeKindEntry>& Entries() const { return entries_; }

    // A class added to the built table (test doubles); refused like a duplicate entry.
    void Add(ShapeKindEntry entry);
    // Takes a class added with Add out again.
    void Remove(ShapeKind kind);

private:
    void Index();

    std::vector<ShapeKindEntry> entries_;
    std::map<ToolCode, std::size_t> byCode_;
    std::map<ShapeKind, std::size_t> byKind_;
    std::map<std::string, std::size_t> photoTypes_, planTypes_;
};

// The stored "orientNumber" of a plan object, the usual `storedPlan` of an entry: 1 when
// the element is missing or not finite, -1 (no plan) when it is out of all range.
int StoredOrientNumber(const XmlDoc& doc, const XmlDoc::LineRange& object);

// Registers an entry for the program's table; a static object of the class's own folder:
//   const ShapeKindRegistration kDimLine{DimLineEntry()};
// The entries are read when the table is first used, after every static object was made;
// the kind's parent is placed in the kind tree at once (KindParentRegistration).
struct ShapeKindRegistration {
    explicit ShapeKindRegistration(ShapeKindEntry entry);
};
