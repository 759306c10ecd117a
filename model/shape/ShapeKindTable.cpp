/*
 * Gathers shape entries and finds them by code, kind or stored type. Registrations append to one
 * shared vector, which the program's table copies on first use, so an entry registered later does
 * not reach it. The maps hold positions in the table's own entries, so adding or removing an entry
 * calls for a rebuild.
 */
#include "model/shape/ShapeKindTable.h"

#include <cmath>

#include <string>
#include <utility>


namespace {

// A function-local static exists before the first registration, whatever order the static objects
// of different files are made in.
std::vector<ShapeKindEntry>& RegisteredEntries() {
    static std::vector<ShapeKindEntry> entries;
    return entries;
}

std::string KindName(ShapeKind kind) { return "class " + std::string(kind.Name()); }

template <typename Key>
void Claim(std::map<Key, std::size_t>& index, const Key& key, std::size_t entry, const std::string& what) {
    if (!index.emplace(key, entry).second) throw ShapeKindTableError("shape kind table: " + what + " is registered twice");
}

}  // namespace

ShapeKindTable::ShapeKindTable(std::vector<ShapeKindEntry> entries) : entries_(std::move(entries)) { Index(); }

void ShapeKindTable::Index() {
    std::map<ToolCode, std::size_t> byCode;
    std::map<ShapeKind, std::size_t> byKind;
    std::map<std::string, std::size_t> photoTypes, planTypes;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const ShapeKindEntry& e = entries_[i];
        Claim(byKind, e.kind, i, KindName(e.kind));
        // A code listed twice within one entry is refused too, since the second claim finds the
        // first.
        for (ToolCode code : e.codes) {
            Claim(byCode, code, i, "code " + std::to_string(ToolNumber(code)));
            if (IsFrameMode(code))
                throw ShapeKindTableError("shape kind table: code " + std::to_string(ToolNumber(code)) +
                                          " is a mode of the frame's own, claimed by " + KindName(e.kind));
        }
        // An entry claims its type only where it has a reader, so entries without one may share a
        // type, and one type may serve both photographs and plans.
        if (e.photoReader) Claim(photoTypes, e.xmlType, i, "photograph reader \"" + e.xmlType + "\"");
        if (e.planReader) Claim(planTypes, e.xmlType, i, "plan reader \"" + e.xmlType + "\"");
    }
    // Only a table without faults replaces the indexes.
    byCode_ = std::move(byCode);
    byKind_ = std::move(byKind);
    photoTypes_ = std::move(photoTypes);
    planTypes_ = std::move(planTypes);
}

ShapeKindTable& ShapeKindTable::Program() {
    static ShapeKindTable table(RegisteredEntries());
    return table;
}

namespace {
template <typename Key>
const ShapeKindEntry* Find(const std::vector<ShapeKindEntry>& entries, const std::map<Key, std::size_t>& index,
                           const Key& key) {
    const auto it = index.find(key);
    // The pointer leads into the entry vector, so it must not be kept across Add or Remove.
    return it == index.end() ? nullptr : &entries[it->second];
}
}  // namespace

const ShapeKindEntry* ShapeKindTable::ByCode(ToolCode code) const { return Find(entries_, byCode_, code); }
const ShapeKindEntry* ShapeKindTable::ByKind(ShapeKind kind) const { return Find(entries_, byKind_, kind); }
const ShapeKindEntry* ShapeKindTable::PhotoReaderOf(const std::string& type) const {
    return Find(entries_, photoTypes_, type);
}
const ShapeKindEntry* ShapeKindTable::PlanReaderOf(const std::string& type) const {
    return Find(entries_, planTypes_, type);
}

void ShapeKindTable::Add(ShapeKindEntry entry) {
    entries_.push_back(std::move(entry));
    try {
        Index();
    } catch (const ShapeKindTableError&) {
        // The failed Index left the old maps alone, and they match the entries again once the new
        // one is gone.
        entries_.pop_back();
        throw;
    }
}

void ShapeKindTable::Remove(ShapeKind kind) {
    std::erase_if(entries_, [kind](const ShapeKindEntry& e) { return e.kind == kind; });
    // Erasing shifts later positions: with entry 1 of 0 to 2 removed, entry 2 becomes 1.
    Index();
}

ShapeKindRegistration::ShapeKindRegistration(ShapeKindEntry entry) {
    const KindParentRegistration placed(entry.kind, entry.parent);
    RegisteredEntries().push_back(std::move(entry));
}

int StoredOrientNumber(const XmlDoc& doc, const XmlDoc::LineRange& object) {
    double v = 0.0;
    if (!doc.GetNumber(object, "orientNumber", v) || !std::isfinite(v)) return 1;
    // The bound keeps the cast within int; the fraction is cut, so 2.9 gives 2.
    return std::abs(v) < 1e9 ? static_cast<int>(v) : -1;
}
